#pragma once

#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Copies the run of printable ASCII (U+0020 to U+007F) at the start of [in, end) to `out`, a
// byte a unit, eight units at once, and stops before the first other unit or one of `stops`.
// Returns the units copied. Most of what the writers write is such text, and unit by unit it
// cost most of their time. Up to eight bytes are stored at a time, those after the run within
// the room that the run's next units take, so `out` needs room for a byte per unit from `in`.
template <char16_t... stops> qsizetype copyPrintableAscii(const char16_t* in, const char16_t* end, char* out)
{
    const char16_t* const first = in;
#if defined(__SSE2__)
    // Shifted so that 0x20-0x7F are the lowest signed values, and every other unit above them.
    const __m128i shift = _mm_set1_epi16(static_cast<short>(0x8000 - 0x20));
    const __m128i limit = _mm_set1_epi16(static_cast<short>(-0x8000 + 0x60));
    while (end - in >= 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        __m128i plain = _mm_cmplt_epi16(_mm_add_epi16(eight, shift), limit);
        ((plain = _mm_andnot_si128(_mm_cmpeq_epi16(eight, _mm_set1_epi16(static_cast<short>(stops))), plain)),
         ...);
        const int others = ~_mm_movemask_epi8(plain) & 0xFFFF;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(eight, eight));
        const int passed = others ? __builtin_ctz(others) / 2 : 8;
        out += passed;
        in += passed;
        if (others)
            break;
    }
#else
    Q_UNUSED(end);
    Q_UNUSED(out);
#endif
    return in - first;
}
