/*
 * Chooses the interface's language and installs its translators. StartLanguageFile picks the file
 * at start. UseLanguageFile loads that file together with Qt's catalogues for its language, swaps
 * them for the translators installed before, and records the file. LanguageFileInUse and
 * LanguageCodeInUse later read that record.
 */
#include "ui/main_window/interface_language.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <vector>

namespace ks {

namespace {

// Qt's own catalogues that hold texts our windows show: the widgets' and
// dialogs' (qtbase, within "qt") and the browser's context menus.
const char* const kQtCatalogues[] = { "qt", "qtwebengine" };

QString& FileInUse()
{
    static QString file;
    return file;
}

// QCoreApplication::installTranslator does not take ownership, so the installed translators are
// kept alive here until they are removed.
std::vector<std::unique_ptr<QTranslator>>& InstalledTranslators()
{
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

bool IsChinese(const QString& uiLanguage)
{
    return QLocale(uiLanguage).language() == QLocale::Chinese;
}

// Qt's translations of the language of locale; none found is no failure
// (English needs none, and a system may lack the package).
void AddQtTranslations(const QLocale& locale, std::vector<std::unique_ptr<QTranslator>>& into)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* catalogue : kQtCatalogues) {
        auto translator = std::make_unique<QTranslator>();
        // With a German locale this looks in folder for files such as qt_de.qm; a translator that
        // loads nothing is dropped.
        if (translator->load(locale, QLatin1String(catalogue), QStringLiteral("_"), folder))
            into.push_back(std::move(translator));
    }
}

} // namespace

QString StartLanguageFile(const QString& stored, const QString& languagesFolder, const QStringList& uiLanguages)
{
    if (stored == QLatin1String(kNativeLanguage))
        return {};
    if (!stored.isEmpty())
        return QFileInfo::exists(stored) ? stored : QString();
    // Only the most wanted language counts, so { "en-US", "zh-CN" } starts in English.
    if (!uiLanguages.isEmpty() && IsChinese(uiLanguages.front()))
        return {};
    const QString english = QDir(languagesFolder).filePath(QLatin1String(kEnglishLanguageFile));
    return QFileInfo::exists(english) ? english : QString();
}

bool UseLanguageFile(const QString& file)
{
    std::vector<std::unique_ptr<QTranslator>> next;
    // Without a file the interface shows its built-in Chinese texts, so Qt's Chinese catalogues
    // are loaded for it.
    QLocale language(QLocale::Chinese, QLocale::China);
    if (!file.isEmpty()) {
        auto own = std::make_unique<QTranslator>();
        // Failing here leaves both the installed translators and FileInUse untouched.
        if (!own->load(file))
            return false;
        language = QLocale(own->language());
        next.push_back(std::move(own));
    }
    AddQtTranslations(language, next);
    std::vector<std::unique_ptr<QTranslator>>& installed = InstalledTranslators();
    // The old translators are removed before the assignment below destroys them, so
    // QCoreApplication never holds a destroyed one.
    for (const std::unique_ptr<QTranslator>& translator : installed)
        QCoreApplication::removeTranslator(translator.get());
    installed = std::move(next);
    for (const std::unique_ptr<QTranslator>& translator : installed)
        QCoreApplication::installTranslator(translator.get());
    FileInUse() = file;
    return true;
}

QString LanguageCodeInUse()
{
    const QString file = LanguageFileInUse();
    // "kestrow_en.qm" gives "en" and "kestrow_pt_BR.qm" gives "pt_BR": everything after the first
    // underscore of the base name.
    return file.isEmpty() ? QString() : QFileInfo(file).completeBaseName().section(QLatin1Char('_'), 1);
}

QString LanguageFileInUse()
{
    return FileInUse();
}

QString LanguageNameOf(const QString& file)
{
    QTranslator translator;
    if (!translator.load(file) || translator.language().isEmpty())
        return QFileInfo(file).completeBaseName();
    const QLocale locale(translator.language());
    // A language without a country is named without one ("English", not
    // "American English").
    if (!translator.language().contains(QLatin1Char('_')) && locale.language() == QLocale::English)
        return QLocale::languageToString(locale.language());
    // nativeLanguageName can start lower-case, as "français" does for French, so the first letter
    // is raised.
    QString name = locale.nativeLanguageName();
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return name;
}

} // namespace ks
