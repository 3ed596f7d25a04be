/*
 * Reads per-user text settings through QSettings in the native format, opening a fresh QSettings
 * on each call with organization() and the caller's application name; section and key join into a
 * "section/key" path.
 */
#include "platform/ui/SettingsStore.h"

#include <QSettings>

namespace ui {

namespace {

QString ruta(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

} // namespace

QString SettingsStore::organization() { return QStringLiteral("Tesmora"); }

QString SettingsStore::value(const QString& application, const QString& section, const QString& key,
                             const QString& defaultValue) {
    const QSettings s(QSettings::NativeFormat, QSettings::UserScope, organization(), application);
    const QVariant v = s.value(ruta(section, key));
    // Only a missing key gives the default; a stored empty text comes back empty.
    return v.isValid() ? v.toString() : defaultValue;
}

bool SettingsStore::contains(const QString& application, const QString& section, const QString& key) {
    const QSettings s(QSettings::NativeFormat, QSettings::UserScope, organization(), application);
    return s.contains(ruta(section, key));
}

} // namespace ui
