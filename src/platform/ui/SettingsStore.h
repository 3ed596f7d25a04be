#pragma once

#include <QString>

namespace ui {

// The per-user settings store: application name, section, key -> text, kept by QSettings under
// the key "Tesmora" in the user scope. The program only reads it; values are put there by
// whoever sets up a workstation.
class SettingsStore {
public:
    static QString organization();

    // The text under application/section/key, or `defaultValue` when the key is absent.
    static QString value(const QString& application, const QString& section, const QString& key,
                         const QString& defaultValue = {});
    static bool contains(const QString& application, const QString& section, const QString& key);
};

} // namespace ui
