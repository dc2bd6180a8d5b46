#pragma once

// The program's version, shown in the window title (major.minor) and the About box.
namespace AppVersion {
constexpr int major = 1;
constexpr int minor = 0;
constexpr int revision = 2;
} // namespace AppVersion
