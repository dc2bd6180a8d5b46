/*
 * Builds in memory the XML texts that the reader must refuse, each with a piece of the message
 * expected. A text starts from one of two openings, without or with an internal DTD subset, and
 * one numbered or repeated construct then swells it. The caller writes the contents to a file and
 * looks for the reason in the reader's error.
 */
#include "CraftedFiles.h"

namespace {

const QByteArray prolog = "<?xml version=\"1.0\"?>\n<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\">\n";
// Leaves the internal subset open, so a text built on it must close it with `]>` before the root
// element.
const QByteArray subset = "<?xml version=\"1.0\"?>\n<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\" [\n";

// `form` with each "%" replaced by the ordinal, `count` times, each after a space.
QByteArray numbered(const char* form, int count)
{
    // The ordinals keep the names apart, as a repeated attribute is an error of its own and would
    // hide the limit under test. `a%=""` with a count of 3 gives ` a0="" a1="" a2=""`.
    QByteArray list;
    for (int i = 0; i < count; ++i)
        list += ' ' + QByteArray(form).replace("%", QByteArray::number(i));
    return list;
}

} // namespace

std::vector<CraftedFile> craftedFiles()
{
    const QString tooManyAttributes = QStringLiteral("carries more than");
    // The model of 600 parts is 599 optional choices and a closing `c`. The 2,000 models are short
    // one by one, so there the expected reason speaks of the sum.
    return {
        // One element of this kind froze the editor for 91 s at 2.3 MB.
        {QStringLiteral("200,000 attributes (2.3 MB)"),
         prolog + "<Aircraft name=\"A\" version=\"1.3\"" + numbered("a%=\"\"", 200000) + "/>",
         tooManyAttributes},
        {QStringLiteral("100,000 namespace declarations"),
         prolog + "<Aircraft name=\"A\" version=\"1.3\"" + numbered("xmlns:n%=\"u\"", 100000) + "/>",
         tooManyAttributes},
        {QStringLiteral("100,000 prefixed attributes"),
         prolog + "<Aircraft name=\"A\" xmlns:p=\"u\"" + numbered("p:a%=\"\"", 100000) + "/>",
         tooManyAttributes},
        // Refused where the entity is declared, before &e; would parse its text.
        {QStringLiteral("60,000 attributes in an entity"),
         subset + "<!ENTITY e '<Checklist name=\"x\"" + numbered("a%=\"\"", 60000) +
             "/>'>\n]>\n<Aircraft name=\"A\">&e;</Aircraft>",
         QStringLiteral("The entity \"e\" holds an element with more than")},
        {QStringLiteral("60,000 declared attributes"),
         subset + "<!ATTLIST Aircraft" + numbered("a% CDATA \"v\"", 60000) + ">\n]>\n<Aircraft name=\"A\"/>",
         QStringLiteral("declares more than")},
        {QStringLiteral("400,000 entities"),
         subset + numbered("<!ENTITY e% \"x\">\n", 400000) + "]>\n<Aircraft name=\"A\"/>",
         QStringLiteral("holds more than")},
        {QStringLiteral("400,000 element declarations"),
         subset + numbered("<!ELEMENT x% EMPTY>\n", 400000) + "]>\n<Aircraft name=\"A\"/>",
         QStringLiteral("holds more than")},
        {QStringLiteral("400,000 attribute lists"),
         subset + numbered("<!ATTLIST x% a CDATA #IMPLIED>\n", 400000) + "]>\n<Aircraft name=\"A\"/>",
         QStringLiteral("holds more than")},
        {QStringLiteral("400,000 notations"),
         subset + numbered("<!NOTATION n% SYSTEM \"x\">\n", 400000) + "]>\n<Aircraft name=\"A\"/>",
         QStringLiteral("holds more than")},
        {QStringLiteral("content model of 600 parts"),
         subset + "<!ELEMENT x (" + QByteArray("(a|b)?,").repeated(599) + "c)>\n]>\n<Aircraft name=\"A\"/>",
         QStringLiteral("has more than")},
        {QStringLiteral("2,000 content models of 40 parts"),
         subset +
             numbered("<!ELEMENT x% ((a|b)?,(a|b)?,(a|b)?,(a|b)?,(a|b)?,(a|b)?,(a|b)?,(a|b)?)>\n", 2000) +
             "]>\n<Aircraft name=\"A\"/>",
         QStringLiteral("parts in all")},
    };
}
