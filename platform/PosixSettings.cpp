// The settings store and the interpreter's own configuration: two INI files in the user's
// configuration folder ($XDG_CONFIG_HOME/orsel, by default ~/.config/orsel).
//
//   settings.ini  the scripts' settings: one INI group per application, "section\key" inside
//   orsel.ini     the interpreter's configuration: [cipher] key = the cipher's default key
//
// Both are opened per call, so that what another process wrote is seen at once. QSettings
// writes through a temporary file renamed over the old one; the file is created (or tightened)
// to 0600 before each write, which the rename keeps, and folders created here get 0700.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cerrno>
#include <cstdlib>

#include "platform/PosixSystem.h"
#include "text/CodePage.h"

namespace platform {
namespace {

// The cipher key a fresh configuration starts with; written to orsel.ini on first use.
constexpr std::string_view kFactoryCipherKey = "zuv";
const QString kCipherKeySetting = QStringLiteral("cipher/key");

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

// The folder of both files; empty when the user has no home to put it in. A relative
// XDG_CONFIG_HOME is ignored, as the XDG convention asks.
std::string ConfigFolder() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/orsel";
    const std::string home = HomeFolder();
    return home.empty() ? std::string() : home + "/.config/orsel";
}

// Creates the missing folders of an absolute path, each private to the user.
bool MakeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes sure the file exists and only its owner can read it, before data goes in.
bool MakePrivateFile(const std::string& path) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool tightened = fchmod(fd, 0600) == 0;
    return close(fd) == 0 && tightened;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

QString ToQt(std::string_view cp1251) {
    return QString::fromStdString(text::Cp1251ToUtf8(cp1251));
}

std::string FromQt(const QVariant& value) {
    // A hand-written value with unquoted commas reads as a list; give it back as written.
    const QString textValue = value.typeId() == QMetaType::QStringList
                                  ? value.toStringList().join(QStringLiteral(", "))
                                  : value.toString();
    return text::Utf8ToCp1251(textValue.toStdString());
}

// One name as one INI path component. QSettings takes "/" and "\" as group separators, so
// they (and "%", to keep the mapping one-to-one) are written as %XX; QSettings escapes the
// rest for the file itself.
QString NamePart(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (char c : name) {
        if (c == '%' || c == '/' || c == '\\') {
            escaped += '%';
            escaped += kHex[static_cast<unsigned char>(c) >> 4];
            escaped += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            escaped += c;
        }
    }
    return ToQt(escaped);
}

QString SettingPath(std::string_view app, std::string_view section) {
    return NamePart(app) + u'/' + NamePart(section);
}

QString SettingPath(std::string_view app, std::string_view section, std::string_view key) {
    return SettingPath(app, section) + u'/' + NamePart(key);
}

std::string ScriptSettingsFile() {
    const std::string folder = ConfigFolder();
    return folder.empty() ? folder : folder + "/settings.ini";
}

std::string ConfigurationFile() {
    const std::string folder = ConfigFolder();
    return folder.empty() ? folder : folder + "/orsel.ini";
}

// Opens a file for a change, creating its folder and the file itself privately first.
bool PrepareForWriting(const std::string& file) {
    return !file.empty() && MakeFolders(file.substr(0, file.rfind('/'))) && MakePrivateFile(file);
}

QSettings Open(const std::string& file) {
    return QSettings(QString::fromStdString(file), QSettings::IniFormat);
}

// Applies `edit` to the file and writes it back. Only a file that cannot be opened is a
// failure: lines QSettings cannot parse (a hand-edited file) are skipped on reading and
// dropped by the next write.
template <typename Edit>
bool Change(const std::string& file, Edit edit) {
    QSettings store = Open(file);
    edit(store);
    store.sync();
    return store.status() != QSettings::AccessError;
}

}  // namespace

std::string ConfigurationFilePath() {
    return ConfigurationFile();
}

// Empty names are not accepted: an empty component would merge with its neighbours in the
// INI path.
bool PosixSystem::SaveSetting(std::string_view app, std::string_view section, std::string_view key,
                              std::string_view value) {
    if (app.empty() || section.empty() || key.empty()) return false;
    const std::string file = ScriptSettingsFile();
    if (!PrepareForWriting(file)) return false;
    return Change(file, [&](QSettings& store) {
        store.setValue(SettingPath(app, section, key), ToQt(value));
    });
}

std::optional<std::string> PosixSystem::GetSetting(std::string_view app, std::string_view section,
                                                   std::string_view key,
                                                   std::string_view defaultValue) {
    if (app.empty() || section.empty() || key.empty()) return std::nullopt;
    const std::string file = ScriptSettingsFile();
    if (file.empty()) return std::nullopt;
    if (!Exists(file)) return std::string(defaultValue);
    const QSettings store = Open(file);
    if (store.status() == QSettings::AccessError) return std::nullopt;
    const QVariant value = store.value(SettingPath(app, section, key));
    if (!value.isValid()) return std::string(defaultValue);
    return FromQt(value);
}

// An empty key removes the section with all its keys. Removing what is not there succeeds.
bool PosixSystem::DeleteSetting(std::string_view app, std::string_view section,
                                std::string_view key) {
    if (app.empty() || section.empty()) return false;
    const std::string file = ScriptSettingsFile();
    if (file.empty()) return false;
    if (!Exists(file)) return true;
    if (!MakePrivateFile(file)) return false;
    return Change(file, [&](QSettings& store) {
        store.remove(key.empty() ? SettingPath(app, section) : SettingPath(app, section, key));
    });
}

// The [cipher] key of orsel.ini. A configuration without it gets the factory key written in,
// so that the setting is there to be edited; when that cannot be written the factory key is
// used all the same.
std::string PosixSystem::CipherDefaultKey() {
    const std::string file = ConfigurationFile();
    if (!file.empty() && Exists(file)) {
        const QVariant value = Open(file).value(kCipherKeySetting);
        if (value.isValid()) return FromQt(value);
    }
    if (PrepareForWriting(file))
        Change(file, [](QSettings& store) {
            store.setValue(kCipherKeySetting, ToQt(kFactoryCipherKey));
        });
    return std::string(kFactoryCipherKey);
}

}  // namespace platform
