// The English translation is complete and current: lupdate, run on a copy
// of the .ts file over the program's sources exactly as the kestrow_lupdate
// target runs it, finds no text without an English translation and none
// the code no longer has. Each one found is named.
#include "tests/support/temp_world.h"

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <filesystem>

namespace ks {
namespace {

namespace fs = std::filesystem;

const char* const kTranslation = KESTROW_SOURCE_DIR "/ui/translations/kestrow_en.ts";

// Runs program with arguments; its output when it fails.
testing::AssertionResult RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Merged channels put stderr into readAll as well, so a failure message shows everything the
    // tool printed.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Fails on a timeout after 120 seconds, on a crash or on a nonzero exit code.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return testing::AssertionFailure() << program.toStdString() << " failed: " << process.readAll().toStdString();
    return testing::AssertionSuccess();
}

// One message of the .ts file, together with the context it sits under.
struct TEntry {
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty
};

std::vector<TEntry> ReadEntries(const QString& file)
{
    QFile in(file);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
    QXmlStreamReader xml(&in);
    std::vector<TEntry> entries;
    QString context;
    // A context's name element comes before its messages, so each message takes the name read most
    // recently; source and translation fill the message opened last.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            entries.push_back({ context, {}, {}, {} });
        } else if (xml.name() == QLatin1String("source")) {
            entries.back().source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // The type attribute is read before readElementText, which moves the reader past the
            // element.
            entries.back().type = xml.attributes().value(QLatin1String("type")).toString();
            entries.back().translation = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

TEST(Translations, TheEnglishTranslationCoversEveryTextOfTheCodeAndNoOther)
{
    test::TempDir dir;
    const QString project = QString::fromStdString(dir.file("project.json"));
    const QString copy = QString::fromStdString(dir.file("kestrow_en.ts"));
    // lupdate rewrites the .ts file it is given, so it works on a copy and the file in the source
    // tree stays as it is.
    fs::copy_file(kTranslation, copy.toStdString());
    // Turns the build's lupdate project file into the JSON project that lupdate takes through
    // -project.
    ASSERT_TRUE(RunTool(QStringLiteral("cmake"),
        { QStringLiteral("-DIN_FILE=" KESTROW_BUILD_DIR "/ui/.lupdate/kestrow_project.cmake"),
            QStringLiteral("-DOUT_FILE=") + project, QStringLiteral("-P"),
            QStringLiteral(KESTROW_LUPDATE_PROJECT_SCRIPT) }));
    // -locations none and -no-ui-lines leave source positions out of the copy; only each message's
    // type and translation are checked here.
    ASSERT_TRUE(RunTool(QStringLiteral(KESTROW_LUPDATE),
        { QStringLiteral("-project"), project, QStringLiteral("-ts"), copy, QStringLiteral("-locations"),
            QStringLiteral("none"), QStringLiteral("-no-ui-lines") }));

    const std::vector<TEntry> entries = ReadEntries(copy);
    // A near-empty result would mean lupdate read no sources, and that would pass every check
    // below.
    EXPECT_GT(entries.size(), 500u) << "the sources were read";
    for (const TEntry& entry : entries) {
        const std::string where = entry.context.toStdString() + " \"" + entry.source.toStdString() + "\"";
        EXPECT_NE(entry.type, QStringLiteral("unfinished")) << "not translated: " << where;
        EXPECT_NE(entry.type, QStringLiteral("vanished")) << "no longer in the code: " << where;
        EXPECT_NE(entry.type, QStringLiteral("obsolete")) << "no longer in the code: " << where;
        // An entry without a type counts as finished, so its translation must also be non-empty.
        if (entry.type.isEmpty()) {
            EXPECT_FALSE(entry.translation.isEmpty()) << "empty translation: " << where;
        }
    }
}

} // namespace
} // namespace ks
