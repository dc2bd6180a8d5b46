#pragma once

#include <QString>

inline constexpr const char* dtdFileName = "Checklist13.dtd";

// The application folder in which saving looks for Checklist13.dtd, for a program in
// `executableFolder`: that folder when the definition lies beside the program (the build tree
// and the install's bin folder), else ../share/tallyrun-editor when it lies there. When neither
// holds it, the executable's folder, so that saving reports it missing there.
QString applicationFolder(const QString& executableFolder);

// The same for the running program.
QString applicationFolder();
