/*
 * Maps registry-style key paths onto QSettings stores and groups, and reads and writes typed
 * values there. A path goes through KeySegments and SettingsPlaceOf to a store and group, and
 * AddressOf adds the value name to make one QSettings key. Every reader fetches text through
 * StoredText and parses it to the type asked for, returning the fallback on missing or unparsable
 * text. Every writer goes through Store, which skips unchanged values and syncs each write at
 * once. Each call opens its own QSettings object.
 */
#include "platform/settings.h"

#include <QLocale>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <limits>
#include <optional>

namespace ks {

namespace {

// Backslashes become slashes and empty segments are dropped, so "\\HKCU\\Software\\X\\" gives
// Software, X. Only the first segment is tested for the hive name.
QStringList KeySegments(QAnyStringView keyPath)
{
    QString path = keyPath.toString();
    path.replace(u'\\', u'/');
    QStringList segments = path.split(u'/', Qt::SkipEmptyParts);
    if (!segments.isEmpty()
        && (segments.front().compare(u"HKEY_CURRENT_USER", Qt::CaseInsensitive) == 0
            || segments.front().compare(u"HKCU", Qt::CaseInsensitive) == 0))
        segments.removeFirst();
    return segments;
}

struct ValueAddress {
    SettingsPlace place;
    QString key; // group and name as one QSettings key
};

// The "Default" name is chosen before the group is put in front, so key path "Settings\\Browser"
// with name "" gives the key "Settings/Browser/Default".
ValueAddress AddressOf(QAnyStringView keyPath, QAnyStringView name)
{
    ValueAddress address { SettingsPlaceOf(keyPath), name.toString() };
    // A key's unnamed (default) value has a name of its own here.
    if (address.key.isEmpty())
        address.key = QStringLiteral("Default");
    if (!address.place.group.isEmpty())
        address.key = address.place.group + u'/' + address.key;
    return address;
}

// The variant of a missing value is invalid; a text that the INI reader took
// for a list (it held commas) is put back together.
std::optional<QString> StoredText(const ValueAddress& address)
{
    const QSettings store(address.place.organization, address.place.application);
    const QVariant value = store.value(address.key);
    if (!value.isValid())
        return std::nullopt;
    // A stored list ("a", "b") comes back as the text "a,b".
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    return value.toString();
}

std::optional<qlonglong> StoredInteger(QAnyStringView key, QAnyStringView name)
{
    const auto text = StoredText(AddressOf(key, name));
    if (!text)
        return std::nullopt;
    bool ok = false;
    // Trimming lets hand-edited values with spaces still parse. Text such as "12x" fails and gives
    // nullopt, so the caller's fallback applies.
    const qlonglong value = text->trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(value) : std::nullopt;
}

std::optional<double> StoredDouble(QAnyStringView key, QAnyStringView name)
{
    const auto text = StoredText(AddressOf(key, name));
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = text->trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

void Store(QAnyStringView keyPath, QAnyStringView name, const QVariant& value)
{
    const ValueAddress address = AddressOf(keyPath, name);
    QSettings store(address.place.organization, address.place.application);
    // The file is written whole beside the old one and renamed into place;
    // a write that fails (a full disk) leaves the old file as it was.
    store.setAtomicSyncRequired(true);
    // A value that is stored already is not written again: reading commands
    // (and every start) set values they read, and must leave the file alone.
    if (store.contains(address.key) && store.value(address.key).toString() == value.toString())
        return;
    store.setValue(address.key, value);
    // Every setter writes through at once: the value is on disk when it returns.
    store.sync();
    // A failure to write shows only after sync, so the status is checked here and not after
    // setValue.
    if (store.status() != QSettings::NoError)
        throw TSettingsError(
            "cannot write the setting " + address.key.toStdString() + " to " + store.fileName().toStdString());
}

QString DoubleText(double value)
{
    // Stores the shortest text that reads back as the same double: 0.1 is kept as "0.1", not as
    // seventeen digits.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

SettingsPlace SettingsPlaceOf(QAnyStringView keyPath)
{
    const QString organization = QString::fromLatin1(kOrganization);
    const QString application = QString::fromLatin1(kApplication);
    QStringList segments = KeySegments(keyPath);
    SettingsPlace place { organization, application, QString() };
    // "\\Software\\Helpware\\Far\\Path" gives organization Helpware, application Far and group
    // "Path". "Software\\X" gives an empty application and no group. A path that does not start
    // with Software keeps the product's store.
    if (segments.size() >= 2 && segments.front().compare(u"Software", Qt::CaseInsensitive) == 0) {
        place.organization = segments.at(1);
        place.application = segments.size() >= 3 ? segments.at(2) : QString();
        segments = segments.mid(3);
        // The product's names in any letter case are replaced by their own spelling, so
        // "brelant\\kestrow 7" opens the same file as "Brelant\\Kestrow 7".
        if (place.organization.compare(organization, Qt::CaseInsensitive) == 0
            && place.application.compare(application, Qt::CaseInsensitive) == 0) {
            place.organization = organization;
            place.application = application;
        }
    }
    place.group = segments.join(u'/');
    return place;
}

QString JoinKeyPath(QAnyStringView root, QAnyStringView key)
{
    QString joined = root.toString();
    // The separator goes in only when both parts are non-empty: ("", "a") gives "a" and ("r", "")
    // gives "r".
    if (!joined.isEmpty() && !key.isEmpty())
        joined += u'\\';
    joined += key.toString();
    return joined;
}

int ReadSetting(QAnyStringView key, QAnyStringView name, int fallback)
{
    const auto value = StoredInteger(key, name);
    // A stored value outside int's range, such as 3000000000, gives the fallback instead of a
    // truncated number.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(*value);
}

std::int64_t ReadSetting(QAnyStringView key, QAnyStringView name, std::int64_t fallback)
{
    return StoredInteger(key, name).value_or(fallback);
}

double ReadSetting(QAnyStringView key, QAnyStringView name, double fallback)
{
    return StoredDouble(key, name).value_or(fallback);
}

bool ReadSetting(QAnyStringView key, QAnyStringView name, bool fallback)
{
    const auto text = StoredText(AddressOf(key, name));
    if (!text)
        return fallback;
    const QString trimmed = text->trimmed();
    // "true" and "false" match in any letter case. Any other integer reads as nonzero-is-true, so
    // "2" is true and "yes" gives the fallback.
    if (trimmed.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const qlonglong number = trimmed.toLongLong(&ok);
    return ok ? number != 0 : fallback;
}

QString ReadSetting(QAnyStringView key, QAnyStringView name, const QString& fallback)
{
    return StoredText(AddressOf(key, name)).value_or(fallback);
}

std::string ReadSetting(QAnyStringView key, QAnyStringView name, const std::string& fallback)
{
    const auto text = StoredText(AddressOf(key, name));
    return text ? text->toStdString() : fallback;
}

std::string ReadSetting(QAnyStringView key, QAnyStringView name, const char* fallback)
{
    // A null fallback is read as the empty string.
    return ReadSetting(key, name, std::string(fallback ? fallback : ""));
}

TDateTime ReadSetting(QAnyStringView key, QAnyStringView name, TDateTime fallback)
{
    const auto text = StoredText(AddressOf(key, name));
    if (!text)
        return fallback;
    bool ok = false;
    // A day count is tried first. Text that is not a number goes to ParseFileDate, and when that
    // fails too the fallback is returned.
    const double days = text->trimmed().toDouble(&ok);
    if (ok)
        return TDateTime { days };
    return ParseFileDate(text->toStdString()).value_or(fallback);
}

void WriteSetting(QAnyStringView key, QAnyStringView name, int value)
{
    Store(key, name, QVariant(value));
}

void WriteSetting(QAnyStringView key, QAnyStringView name, std::int64_t value)
{
    Store(key, name, QVariant(static_cast<qlonglong>(value)));
}

void WriteSetting(QAnyStringView key, QAnyStringView name, double value)
{
    Store(key, name, QVariant(DoubleText(value)));
}

void WriteSetting(QAnyStringView key, QAnyStringView name, bool value)
{
    // Stored as 1 or 0. The bool reader accepts these as well as "true" and "false".
    Store(key, name, QVariant(value ? 1 : 0));
}

void WriteSetting(QAnyStringView key, QAnyStringView name, const QString& value)
{
    Store(key, name, QVariant(value));
}

void WriteSetting(QAnyStringView key, QAnyStringView name, const std::string& value)
{
    Store(key, name, QVariant(QString::fromStdString(value)));
}

void WriteSetting(QAnyStringView key, QAnyStringView name, const char* value)
{
    Store(key, name, QVariant(QString::fromUtf8(value ? value : "")));
}

void WriteSetting(QAnyStringView key, QAnyStringView name, TDateTime value)
{
    Store(key, name, QVariant(DoubleText(value.days)));
}

QString RegistryString(QAnyStringView root, QAnyStringView path)
{
    // For root "" and path "\\Software\\Helpware\\Far\\Path", name is "Path" and key is
    // "/Software/Helpware/Far". A trailing slash leaves the name empty, which AddressOf turns into
    // "Default". A path with no slash is a name at the top level of the product's store.
    QString full = JoinKeyPath(root, path);
    full.replace(u'\\', u'/');
    const qsizetype slash = full.lastIndexOf(u'/');
    const QString name = slash < 0 ? full : full.mid(slash + 1);
    const QString key = slash < 0 ? QString() : full.left(slash);
    return StoredText(AddressOf(key, name)).value_or(QString());
}

} // namespace ks
