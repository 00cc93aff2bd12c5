// The delivered report viewer pages (data/Reports/*.htm) in a real browser
// engine: they read the report text files beside them from a folder laid out
// as the program leaves it (Destination/_Reports/), and must show the counters,
// honour ?show=, sort and search, parse the odd records the writer produces,
// and keep every crawled text inert.
#include "engine/project/project.h"
#include "outputs/reports/project_report.h"
#include "tests/support/browser_test_main.h"
#include "tests/support/core_application.h"
#include "tests/support/temp_app.h"
#include "tests/support/temp_world.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ks {
namespace {

namespace fs = std::filesystem;
using testing::_;
using testing::ElementsAre;
using testing::IsEmpty;

// Reads the data folder from KESTROW_DATA_DIR when that variable is set and not empty. Otherwise
// it falls back to the folder fixed at build time.
fs::path DataDir()
{
    const char* fromEnvironment = std::getenv("KESTROW_DATA_DIR");
    return fromEnvironment && *fromEnvironment ? fs::path(fromEnvironment) : fs::path(KESTROW_DATA_DIR_FOR_TESTS);
}

fs::path FixtureDir()
{
    return fs::path(KESTROW_FIXTURES_DIR) / "report_viewer";
}

QString ToQString(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// A JavaScript string literal that holds text exactly (JSON's quoting is
// valid JavaScript).
QString JsString(const std::string& text)
{
    // Wrapping the text in a one-element array lets QJsonDocument do the quoting, and the compact
    // form is then the literal between "[" and "]". For a"b the array prints as ["a\"b"], and
    // cutting one byte from each end leaves "a\"b", which JavaScript reads back as the same text.
    const QByteArray array = QJsonDocument(QJsonArray { QString::fromStdString(text) }).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// A page that remembers what its scripts report as errors (script faults,
// blocked loads, policy violations).
class RecordingPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    // Each entry reads "source:line: message". It is filled only by console messages at error
    // level, and the tests expect it to stay empty.
    QStringList errors;

protected:
    void javaScriptConsoleMessage(
        JavaScriptConsoleMessageLevel level, const QString& message, int line, const QString& source) override
    {
        // Warnings and informational messages are dropped, so a test asserting an empty list fails
        // only on real errors.
        if (level == ErrorMessageLevel)
            errors << QStringLiteral("%1:%2: %3").arg(source).arg(line).arg(message);
    }
};

// One loaded viewer page in a shown view, the way the main window shows it.
class Viewer {
public:
    Viewer(QWebEngineProfile* profile, const QUrl& url)
        : m_page(new RecordingPage(profile, &m_view))
    {
        m_view.setPage(m_page);
        m_view.resize(1200, 800);
        m_view.show();
        // The lambda below captures this local flag by reference. That is why the connection is
        // removed before the constructor returns: a later loadFinished, from a reload or a
        // navigation, would otherwise write through a dangling reference.
        bool finished = false;
        QObject::connect(m_page, &QWebEnginePage::loadFinished, [&finished, this](bool ok) {
            finished = true;
            m_loaded = ok;
        });
        m_page->load(url);
        // This returns on loadFinished whether the load worked or not; m_loaded records which.
        test::WaitFor([&] { return finished; });
        QObject::disconnect(m_page, &QWebEnginePage::loadFinished, nullptr, nullptr);
        // The pages read their data asynchronously and then mark the document.
        if (m_loaded)
            test::WaitFor([&] { return !ReadyState().empty(); });
    }

    bool loaded() const { return m_loaded; }
    std::vector<std::string> consoleErrors() const
    {
        std::vector<std::string> out;
        for (const QString& error : m_page->errors)
            out.push_back(error.toStdString());
        return out;
    }
    // The pages set data-ready on the root element once they have read their data. An empty string
    // means they have not finished; the tests below expect "done" after a good read and "error"
    // when a text file could not be read.
    std::string ReadyState() { return Text("document.documentElement.dataset.ready || ''"); }

    QVariant Run(const char* script) { return Run(QString::fromUtf8(script)); }
    QVariant Run(const QString& script)
    {
        // The result lives in a shared pointer that the callback also holds. An answer that
        // arrives after the wait below has given up therefore writes into live storage, not into
        // this returned frame.
        auto result = std::make_shared<std::optional<QVariant>>();
        m_page->runJavaScript(script, [result](const QVariant& value) { *result = value; });
        // On timeout the test is marked failed but goes on with an empty QVariant. The helpers
        // below turn that into an empty string, 0 or an empty list.
        if (!test::WaitFor([&] { return result->has_value(); }, std::chrono::seconds(10))) {
            ADD_FAILURE() << "script did not answer: " << script.toStdString();
            return {};
        }
        return **result;
    }
    // Number yields 0 for anything toInt cannot read. Strings expects the script to end in a
    // JavaScript array, which arrives as a QVariant list.
    template <class Script> std::string Text(const Script& script) { return Run(script).toString().toStdString(); }
    template <class Script> int Number(const Script& script) { return Run(script).toInt(); }
    template <class Script> std::vector<std::string> Strings(const Script& script)
    {
        std::vector<std::string> out;
        for (const QVariant& value : Run(script).toList())
            out.push_back(value.toString().toStdString());
        return out;
    }

private:
    // The page is constructed with this view as its parent, so it is deleted along with the view
    // when the Viewer goes.
    QWebEngineView m_view;
    RecordingPage* m_page;
    // Stays false until loadFinished reports success; the ready-state wait in the constructor is
    // skipped when it is false.
    bool m_loaded = false;
};

// The report folder as the program leaves it, with the pages copied from the
// data folder and the hand-written report files. "@DEST@" in the summary
// fixture stands for the destination folder, which only exists at run time.
class ReportWorld {
public:
    // Members are built in declaration order, so m_temp exists before the destination and the
    // empty folder take their paths from it.
    ReportWorld()
        : m_destination(m_temp.path() / "dest 目标")
        , m_reports(m_destination / "_Reports")
    {
        fs::create_directories(m_reports);
        // Only the two viewer pages and the logo come from the data folder. The text files come
        // from fixtures, so the values the tests expect stay fixed.
        for (const char* page : { "project_summary.htm", "project_report.htm" })
            fs::copy_file(DataDir() / "Reports" / page, m_reports / page);
        fs::copy_file(DataDir() / "Media" / "kslogo.gif", m_reports / "kslogo.gif");
        std::string summary = test::ReadBytes(FixtureDir() / "project_summary.txt");
        // The trailing slash is part of the value; the Destination field is expected to read back
        // with it.
        const std::string destination = m_destination.string() + "/";
        // Each new search starts after the inserted text, so a destination that itself held the
        // marker cannot be replaced again. The 6 is the marker's length.
        for (auto at = summary.find("@DEST@"); at != std::string::npos;
             at = summary.find("@DEST@", at + destination.size()))
            summary.replace(at, 6, destination);
        test::WriteBytes(m_reports / "project_summary.txt", summary);
        fs::copy_file(FixtureDir() / "project_report.txt", m_reports / "project_report.txt");
        // These files exist so the report's local-file links lead to real files. The "#" and "?"
        // in the last name check that such names survive as a path.
        for (const char* stored : { "site 站点/a/index.htm", "site 站点/a/logo.gif", "site 站点/a/big file#1?.zip" })
            test::WriteBytes(m_destination / stored, "stored");

        // A second report folder whose text files are missing.
        fs::create_directories(m_empty);
        // Only the list page is copied here and no text file is. MissingReportFileIsReported opens
        // this copy to see how the page handles a failed read.
        fs::copy_file(DataDir() / "Reports" / "project_report.htm", m_empty / "project_report.htm");

        m_profile = std::make_unique<QWebEngineProfile>(); // off the record: nothing written to $HOME
        // The pages read their text files with XMLHttpRequest on file://.
        m_profile->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
        // Remote URLs stay out of reach for these local pages.
        m_profile->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    }

    ~ReportWorld()
    {
        m_viewers.clear(); // pages go before their profile
        m_profile.reset();
    }

    const fs::path& destination() const { return m_destination; }

    // The page with an optional query, as the main window navigates to it:
    // the query is set on the URL, never encoded into the file name.
    Viewer& Open(const std::string& page, const std::string& query = {}, bool missingData = false)
    {
        // The missingData flag picks the folder that holds only project_report.htm, so one map of
        // viewers serves both folders.
        QUrl url = QUrl::fromLocalFile(ToQString((missingData ? m_empty : m_reports) / page));
        if (!query.empty())
            url.setQuery(QString::fromStdString(query));
        // The map is keyed by the full URL string, query included. Each page-and-query pair
        // therefore loads once per program, and later calls get the same page with whatever state
        // earlier tests left in it.
        auto& viewer = m_viewers[url.toString()];
        if (!viewer)
            viewer = std::make_unique<Viewer>(m_profile.get(), url);
        return *viewer;
    }

private:
    test::TempDir m_temp;
    fs::path m_destination;
    fs::path m_reports;
    // This default initializer also runs after m_temp, because m_temp is declared first.
    fs::path m_empty = m_temp.path() / "empty" / "_Reports";
    std::unique_ptr<QWebEngineProfile> m_profile;
    std::map<QString, std::unique_ptr<Viewer>> m_viewers;
};

// Each page load costs the better part of a second, so the loaded pages are
// shared by every test and released when the test program ends.
std::unique_ptr<ReportWorld>& WorldSlot()
{
    // One world serves the whole program; World() creates it on first use.
    static std::unique_ptr<ReportWorld> world;
    return world;
}

ReportWorld& World()
{
    if (!WorldSlot())
        WorldSlot() = std::make_unique<ReportWorld>();
    return *WorldSlot();
}

class ReleaseWorld : public testing::Environment {
public:
    // gtest runs this after the last test. The viewers and the profile are therefore destroyed
    // while main is still running, not during static destruction.
    void TearDown() override { WorldSlot().reset(); }
};
// Registration happens at static initialization, before any test runs; gtest owns the environment
// object from then on.
[[maybe_unused]] testing::Environment* const kReleaseWorld = testing::AddGlobalTestEnvironment(new ReleaseWorld);

Viewer& OpenReady(const std::string& page, const std::string& query = {})
{
    // Most tests go through this helper. It fails the test, naming the page and query, when the
    // load failed or the page did not end in "done".
    Viewer& viewer = World().Open(page, query);
    EXPECT_TRUE(viewer.loaded()) << page;
    EXPECT_EQ(viewer.ReadyState(), "done") << page << "?" << query;
    return viewer;
}

// Returns the text from the start of begin up to, but not including, end, or an empty string when
// either marker is missing. For "x<a>y<b>" with "<a>" and "<b>" it returns "<a>y".
std::string Between(const std::string& text, const std::string& begin, const std::string& end)
{
    const auto from = text.find(begin);
    const auto to = text.find(end, from);
    return from == std::string::npos || to == std::string::npos ? std::string() : text.substr(from, to - from);
}

TEST(ReportViewerFiles, BothPagesCarryTheSameReaderAndLoadNothingFromOutside)
{
    const std::string summary = test::ReadBytes(DataDir() / "Reports" / "project_summary.htm");
    const std::string report = test::ReadBytes(DataDir() / "Reports" / "project_report.htm");
    // The marker comments bound the shared reader script. Comparing the two spans checks that both
    // pages carry it byte for byte, markers included.
    const std::string reader = Between(summary, "// ks-report-reader:begin", "// ks-report-reader:end");
    ASSERT_FALSE(reader.empty());
    EXPECT_EQ(reader, Between(report, "// ks-report-reader:begin", "// ks-report-reader:end"));
    for (const std::string* page : { &summary, &report }) {
        // Each page must declare a content policy in a meta tag that starts from default-src
        // 'none'.
        EXPECT_NE(
            page->find("http-equiv=\"Content-Security-Policy\" content=\"default-src 'none';"), std::string::npos);
        // Finding any of these substrings would mean a page pulls code or styles from outside, or
        // builds markup from text.
        for (const char* outside : { "<script src", "<link", "src=\"http", "@import", "innerHTML", "eval(" })
            EXPECT_EQ(page->find(outside), std::string::npos) << outside;
    }
}

// The report files end every line with CR LF; a checkout that turned them
// into LF would quietly stop testing the reader's line handling.
TEST(ReportViewerFiles, FixturesKeepCrLfLineEnds)
{
    for (const char* name : { "project_summary.txt", "project_report.txt" }) {
        const std::string bytes = test::ReadBytes(FixtureDir() / name);
        // This size check also guards the two-byte substr on the next line.
        ASSERT_GE(bytes.size(), 2u);
        EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << name;
        // Every line feed must follow a carriage return, not just the last one; the report names
        // the first offending offset.
        for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
            ASSERT_EQ(bytes[at - 1], '\r') << name << " at " << at;
    }
}

TEST(ReportViewerSummary, ShowsProjectCountersAndTemplate)
{
    Viewer& page = OpenReady("project_summary.htm");
    const auto field = [&](const char* name) {
        return page.Text(
            QStringLiteral("document.querySelector('[data-field=\"%1\"]').textContent").arg(QLatin1StringView(name)));
    };
    EXPECT_EQ(field("TaskName"), "示例站点");
    EXPECT_EQ(field("Status"), "下载完成");
    EXPECT_EQ(field("LastRun"), "2024/5/6 22:22:17");
    EXPECT_EQ(field("NextRun"), "无");
    EXPECT_EQ(field("Destination"), World().destination().string() + "/");
    EXPECT_EQ(field("TotalBytes"), "1.18 MB");

    // Each counter with its percentage, as text and as the bar's length.
    struct Counter {
        const char* name;
        const char* count;
        const char* percent;
    };
    // Percentages are against each group's total: 2 of 3 pages downloaded gives 67%, and 1 of 3
    // gives 33%. The same percentage must set the width of the bar that sits beside the field.
    for (const Counter& counter : { Counter { "PagesDownloaded", "2", "67%" }, Counter { "PagesQueued", "0", "0%" },
             Counter { "PagesError", "1", "33%" }, Counter { "MediaDownloaded", "1", "33%" },
             Counter { "MediaQueued", "1", "33%" }, Counter { "MediaError", "1", "33%" } }) {
        SCOPED_TRACE(counter.name);
        EXPECT_EQ(field(counter.name), counter.count);
        const std::string pct = std::string(counter.name) + "Pct";
        EXPECT_EQ(field(pct.c_str()), counter.percent);
        EXPECT_EQ(page.Text(QStringLiteral("document.querySelector('[data-field=\"%1\"]')"
                                           ".parentElement.querySelector('.fill').style.width")
                                .arg(QString::fromStdString(pct))),
            counter.percent);
    }
    // Totals add up the counters: 3 pages is 2 + 0 + 1, 3 media files is 1 + 1 + 1, 2 errors is
    // one page error plus one media error, and 6 files is 3 + 3.
    EXPECT_EQ(field("PagesTotal"), "3");
    EXPECT_EQ(field("MediaTotal"), "3");
    EXPECT_EQ(field("ErrorsTotal"), "2");
    EXPECT_EQ(field("TotalFiles"), "6");

    EXPECT_EQ(field("TemplateName"), "[1-]整个网站");
    EXPECT_EQ(field("FileTypes"), "HTML, Images");
    EXPECT_EQ(field("PageLocation"), "在当前站点内");
    EXPECT_EQ(field("MediaLocation"), "所有层");
    EXPECT_EQ(field("Depth"), "所有层");
    EXPECT_THAT(
        page.Strings("[...document.querySelectorAll('[data-field=URLFilterInclude] li')].map(e => e.textContent)"),
        ElementsAre("/a/", "/b/"));
    EXPECT_THAT(
        page.Strings("[...document.querySelectorAll('[data-field=URLFilterExclude] li')].map(e => e.textContent)"),
        ElementsAre("logout", "?sort="));
    // A naturalWidth of 0 means the logo did not decode; 128 is the width it is expected to have.
    EXPECT_EQ(page.Number("document.querySelector('header img').naturalWidth"), 128) << "kslogo.gif did not load";
    EXPECT_THAT(page.consoleErrors(), IsEmpty());
}

// The multi-line start-address list, lone quotes in the description and
// markup in the title all arrive as the plain text they are.
TEST(ReportViewerSummary, OddValuesArriveAsTextAndOnlyWebAddressesAreLinks)
{
    Viewer& page = OpenReady("project_summary.htm");
    // The title holds markup and an ampersand. It must arrive as literal text, and no b element
    // may appear in main.
    EXPECT_EQ(page.Text("document.querySelector('[data-field=Title]').textContent"),
        "示例 <b onclick=\"alert(1)\">站点</b> & \"首页\"");
    EXPECT_EQ(page.Number("document.querySelectorAll('main b').length"), 0);
    EXPECT_EQ(page.Text("document.querySelector('[data-field=Description]').textContent"), "5.25\" 软盘的 \"旧站点");
    EXPECT_EQ(page.Text("document.querySelector('[data-field=Keywords]').textContent"), "retro, 软盘");

    // All three start addresses are listed, but only the two web addresses become links; the
    // javascript: address stays plain text.
    EXPECT_THAT(page.Strings("[...document.querySelectorAll('[data-field=URLs] li')].map(e => e.textContent)"),
        ElementsAre("http://127.0.0.1:8080/a/", "https://example.test/b/?q=1&r=2", "javascript:alert(1)"));
    EXPECT_THAT(page.Strings("[...document.querySelectorAll('[data-field=URLs] a')].map(a => a.href)"),
        ElementsAre("http://127.0.0.1:8080/a/", "https://example.test/b/?q=1&r=2"));

    // The local start page: an absolute path below the destination becomes a
    // link relative to the report folder that leads to the stored file.
    const QString local = QString::fromStdString(page.Text("document.getElementById('local-start').href"));
    EXPECT_FALSE(page.Run("document.getElementById('local-start').hidden").toBool());
    // The link, read back as a local file through QUrl, must land on the file ReportWorld stored
    // below the destination.
    EXPECT_EQ(QUrl(local).toLocalFile().toStdString(), (World().destination() / "site 站点/a/index.htm").string());
    EXPECT_THAT(page.consoleErrors(), IsEmpty());
}

struct ViewCase {
    const char* name;
    const char* query;
    const char* viewName;
    std::vector<std::string> urls; // in file order
};

// This lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const ViewCase& view, std::ostream* out)
{
    *out << view.name;
}

class ReportViewerViews : public testing::TestWithParam<ViewCase> { };

TEST_P(ReportViewerViews, ShowKeySelectsTheRows)
{
    const ViewCase& view = GetParam();
    Viewer& page = OpenReady("project_report.htm", view.query);
    EXPECT_EQ(page.Text("document.getElementById('view-name').textContent"), view.viewName);
    // Both shown and total equal the view's row count, so total counts the rows the show key
    // selects, not all six records.
    EXPECT_EQ(page.Number("Number(document.getElementById('count').dataset.shown)"), int(view.urls.size()));
    EXPECT_EQ(page.Number("Number(document.getElementById('count').dataset.total)"), int(view.urls.size()));
    EXPECT_EQ(
        page.Strings("[...document.querySelectorAll('#rows td[data-column=URL]')].map(e => e.textContent)"), view.urls);
    EXPECT_THAT(page.consoleErrors(), IsEmpty());
}

// The last argument names each instance after its case, giving test names that end in /Pages,
// /Media, /Errors and /Everything.
INSTANTIATE_TEST_SUITE_P(Views, ReportViewerViews,
    testing::Values(
        ViewCase { "Pages", "show=html", "网页",
            { "http://127.0.0.1:8080/a/", "javascript:alert(1)", "http://127.0.0.1:8080/a/missing\".htm" } },
        ViewCase { "Media", "show=media", "媒体",
            { "http://127.0.0.1:8080/a/logo.gif", "https://cdn.example.test/s.css",
                "http://127.0.0.1:8080/a/big file.zip" } },
        ViewCase { "Errors", "show=errors", "错误",
            { "http://127.0.0.1:8080/a/missing\".htm", "https://cdn.example.test/s.css" } },
        ViewCase { "Everything", "", "全部文件",
            { "http://127.0.0.1:8080/a/", "javascript:alert(1)", "http://127.0.0.1:8080/a/missing\".htm",
                "http://127.0.0.1:8080/a/logo.gif", "https://cdn.example.test/s.css",
                "http://127.0.0.1:8080/a/big file.zip" } }),
    [](const testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

constexpr auto kUrlColumn = "[...document.querySelectorAll('#rows td[data-column=URL]')].map(e => e.textContent)";

TEST(ReportViewerList, HeadersSortNumbersAsNumbersAndTextAsText)
{
    // A key the page does not know shows every row; this page's own load
    // keeps the sorting away from the other tests' pages.
    Viewer& page = OpenReady("project_report.htm", "show=sorted");
    // Clicks the button inside a header cell of #pages, just as a user sorting by that column
    // would.
    const auto click = [&](const char* column) {
        page.Run(QStringLiteral("document.querySelector('#pages th[data-column=%1] button').click()")
                     .arg(QLatin1StringView(column)));
    };
    const auto sizes = [&] {
        return page.Strings("[...document.querySelectorAll('#rows td[data-column=Size] span')].map(e => e.title)");
    };
    // The first click sorts in ascending order. A span's title carries the raw byte count, so the
    // numbers are compared as numbers: "2048" comes after "512".
    click("Size");
    EXPECT_THAT(sizes(), ElementsAre("0", "0", "10", "512", "2048", "100000"));
    // Equal sizes keep the file's order.
    EXPECT_THAT(page.Strings(kUrlColumn),
        ElementsAre("http://127.0.0.1:8080/a/missing\".htm", "https://cdn.example.test/s.css", _, _, _, _));
    // A second click on the same header reverses the order and marks it descending.
    click("Size");
    EXPECT_THAT(sizes(), ElementsAre("100000", "2048", "512", "10", "0", "0"));
    EXPECT_EQ(
        page.Text("document.querySelector('#pages th[data-column=Size]').getAttribute('aria-sort')"), "descending");
    click("Level");
    EXPECT_THAT(page.Strings("[...document.querySelectorAll('#rows td[data-column=Level]')].map(e => e.textContent)"),
        ElementsAre("0", "1", "1", "1", "2", "2"));
    click("FileType");
    EXPECT_THAT(
        page.Strings("[...document.querySelectorAll('#rows td[data-column=FileType]')].map(e => e.textContent)"),
        ElementsAre("Archives", "HTML", "HTML", "HTML", "Images", "Styles"));
    EXPECT_EQ(page.Number("document.querySelectorAll('#pages th[aria-sort]').length"), 1);
    EXPECT_THAT(page.consoleErrors(), IsEmpty());
}

TEST(ReportViewerList, SearchFiltersRowsAndCountsThem)
{
    Viewer& page = OpenReady("project_report.htm", "show=searched");
    struct Search {
        const char* text;
        int shown;
    };
    // Search ignores case ("TRANSFER complete" finds the three "Transfer Complete" rows) and
    // covers the local-file column too, so a backslash path part matches. An empty search brings
    // all six rows back.
    for (const Search& search : { Search { "logo", 1 }, Search { "TRANSFER complete", 3 }, Search { "cdn", 1 },
             Search { "错误", 2 }, Search { "站点\\a", 1 }, Search { "nothing like this", 0 }, Search { "", 6 } }) {
        SCOPED_TRACE(search.text);
        // Setting value alone fires no event, so the script dispatches input as typing would.
        page.Run(QStringLiteral("{ const box = document.getElementById('search'); box.value = %1;"
                                " box.dispatchEvent(new Event('input')); }")
                     .arg(JsString(search.text)));
        EXPECT_EQ(page.Number("document.querySelectorAll('#rows tr').length"), search.shown);
        EXPECT_EQ(page.Text("document.getElementById('count').textContent"),
            "显示 " + std::to_string(search.shown) + " / 6 项");
    }
    EXPECT_THAT(page.consoleErrors(), IsEmpty());
}

TEST(ReportViewerList, CrawledTextStaysTextAndOnlySafeAddressesBecomeLinks)
{
    Viewer& page = OpenReady("project_report.htm");
    const auto cells = [&](const char* column) {
        return page.Strings(
            QStringLiteral("[...document.querySelectorAll('#rows td[data-column=%1]')].map(e => e.textContent)")
                .arg(QLatin1StringView(column)));
    };
    // A title holding an img tag must stay as text: no img appears in the rows and document.title
    // never changes.
    EXPECT_THAT(cells("Title"),
        ElementsAre("首页 \"Home\"", "<img src=x onerror=\"document.title='pwned'\">", "Missing", "logo", "style",
            "Big \",\" file"));
    EXPECT_THAT(cells("DownloadResult"),
        ElementsAre(
            "Transfer Complete", "Transfer Complete", "错误", "Transfer Complete", "Could not resolve \"cdn", ""));
    EXPECT_EQ(page.Number("document.querySelectorAll('#rows img').length"), 0);
    EXPECT_EQ(page.Text("document.title").find("pwned"), std::string::npos);

    // Every live link is a web address or a local file; the javascript:
    // address and referrer are shown but cannot be followed.
    EXPECT_THAT(page.Strings("[...document.querySelectorAll('a[href]')].map(a => a.protocol)"
                             ".filter(p => !['http:', 'https:', 'file:'].includes(p))"),
        IsEmpty());
    // Row 1 holds the javascript: address, which must not become a link.
    EXPECT_EQ(
        page.Number("document.querySelectorAll('#rows tr')[1].querySelectorAll('a[href*=javascript i]').length"), 0);
    // Row 5's referrer cell must hold no link at all.
    EXPECT_EQ(
        page.Number("document.querySelectorAll('#rows tr')[5].querySelectorAll('td[data-column=Referrer] a').length"),
        0);

    // Local files: relative to the report folder, backslashes accepted, and
    // a name holding # and ? still leads to that file.
    const std::vector<std::string> hrefs
        = page.Strings("[...document.querySelectorAll('#rows td[data-column=LocalFile] a')].map(a => a.href)");
    ASSERT_EQ(hrefs.size(), 6u);
    const auto localFile
        = [&](size_t row) { return QUrl(QString::fromStdString(hrefs[row])).toLocalFile().toStdString(); };
    EXPECT_EQ(localFile(0), (World().destination() / "site 站点/a/index.htm").string());
    EXPECT_EQ(localFile(3), (World().destination() / "site 站点/a/logo.gif").string());
    // The "#" and "?" must stay part of the file path, not turn into a fragment or query; the next
    // line checks that the file exists.
    EXPECT_EQ(localFile(5), (World().destination() / "site 站点/a/big file#1?.zip").string());
    EXPECT_TRUE(fs::exists(localFile(5)));
    EXPECT_THAT(page.consoleErrors(), IsEmpty());
}

TEST(ReportViewerList, MissingReportFileIsReported)
{
    // Opened directly rather than through OpenReady, because here a ready state of "error" is the
    // expected outcome.
    Viewer& page = World().Open("project_report.htm", "show=html", true);
    EXPECT_EQ(page.ReadyState(), "error");
    EXPECT_EQ(page.Text("document.getElementById('message').textContent"), "无法读取 project_report.txt");
    EXPECT_FALSE(page.Run("document.getElementById('message').hidden").toBool());
}

// The reader itself, on records the writer can produce (raw quotes, doubled
// quotes, "," inside raw values) and on damaged files.
struct PageListCase {
    const char* name;
    std::string records; // after the header line
    std::vector<std::vector<std::string>> rows;
    int skipped;
};

std::string Record(const std::vector<std::string>& values)
{
    // Builds one line as the writer does: each value wrapped in quotes, joined by "," with no
    // escaping, and ended by CR LF. {"a","b"} gives "a","b" and a line end, so cases can hold the
    // raw quotes the writer emits.
    std::string line = "\"";
    for (size_t i = 0; i < values.size(); ++i)
        line += (i ? "\",\"" : "") + values[i];
    return line + "\"\r\n";
}

// Ten values, one for each column of the header line used below.
const std::vector<std::string> kPlain { "保存", "T", "http://a/", "../s/a.htm", "HTML", "10", "", "ok", "0", "" };

// Returns a copy with one column replaced; nested calls replace two columns.
std::vector<std::string> With(std::vector<std::string> values, size_t column, const std::string& value)
{
    values[column] = value;
    return values;
}

std::string WithoutLastLineEnd(const std::string& records)
{
    // Drops the last two bytes, so the argument must end in CR LF.
    return records.substr(0, records.size() - 2);
}

// One page load serves the whole table: under ctest every test is a process
// of its own, and each start of the browser engine costs seconds.
TEST(ReportViewerReader, ReadsPageListRecords)
{
    // The ten cases cover doubled quotes that read back as single ones, raw quotes and separators
    // inside values, an empty list, a missing or LF line end, a state name the page does not know,
    // and three damaged lines that are counted as skipped while the good record is still read.
    const std::vector<PageListCase> cases {
        { "Plain", Record(kPlain), { kPlain }, 0 },
        { "TitleDoublesQuotes", Record(With(kPlain, 1, "a\"\",\"\"b \"\"c\"\"")), { With(kPlain, 1, "a\",\"b \"c\"") },
            0 },
        { "LoneQuotesInRawValues",
            Record(With(With(kPlain, 2, "http://a/\"b"), 7, "Bad \"host")) + Record(With(kPlain, 9, "x\"")),
            { With(With(kPlain, 2, "http://a/\"b"), 7, "Bad \"host"), With(kPlain, 9, "x\"") }, 0 },
        { "SeparatorInsideAddress", Record(With(kPlain, 2, "http://a/\",\"b")), { With(kPlain, 2, "http://a/\",\"b") },
            0 },
        { "SeparatorInsideResult", Record(With(kPlain, 7, "say \"x\",\"y\" now")),
            { With(kPlain, 7, "say \"x\",\"y\" now") }, 0 },
        { "EmptyList", "\r\n", {}, 0 },
        { "LastLineWithoutLineEnd", WithoutLastLineEnd(Record(kPlain)), { kPlain }, 0 },
        { "LfLineEnds", WithoutLastLineEnd(Record(kPlain)) + "\n" + Record(kPlain), { kPlain, kPlain }, 0 },
        { "DamagedLinesAreSkipped", "\"cut off\r\nnot quoted\r\n\"3\",\"few\"\r\n" + Record(kPlain), { kPlain }, 3 },
        { "UnknownStateStillRead", Record(With(kPlain, 0, "Saved")), { With(kPlain, 0, "Saved") }, 0 },
    };
    Viewer& page = OpenReady("project_report.htm");
    for (const PageListCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text
            = "Status,Title,URL,LocalFile,FileType,Size,LastModified,DownloadResult,Level,Referrer\r\n" + c.records;
        // The reader's result is turned into JSON inside the page, so rows come back as arrays of
        // strings and skipped as a number.
        const QJsonObject parsed = QJsonDocument::fromJson(
            QByteArray::fromStdString(
                page.Text(QStringLiteral("(t => JSON.stringify({ rows: t.rows.map(r => Object.values(r)),"
                                         " skipped: t.skipped }))(ksReport.readPageList(%1))")
                              .arg(JsString(text)))))
                                       .object();
        std::vector<std::vector<std::string>> rows;
        for (const QJsonValue& row : parsed[QLatin1StringView("rows")].toArray()) {
            rows.emplace_back();
            for (const QJsonValue& value : row.toArray())
                rows.back().push_back(value.toString().toStdString());
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(parsed[QLatin1StringView("skipped")].toInt(), c.skipped);
    }
}

// The summary is one record whose raw values may hold line breaks, quotes
// and even the separator itself; typed columns keep the others in place.
TEST(ReportViewerReaderSummary, TypedColumnsPlaceRawSeparators)
{
    struct SummaryCase {
        const char* name;
        std::map<std::string, std::string> values;
    };
    const std::vector<std::string> names { "TaskName", "Category", "StartPage", "Title", "URL", "URLs", "Description",
        "Keywords", "Status", "Schedule", "LastRun", "NextRun", "TotalBytes", "TotalFiles", "PagesDownloaded",
        "PagesDownloadedPct", "PagesQueued", "PagesQueuedPct", "PagesError", "PagesErrorPct", "PagesTotal",
        "MediaDownloaded", "MediaDownloadedPct", "MediaQueued", "MediaQueuedPct", "MediaError", "MediaErrorPct",
        "MediaTotal", "ErrorsTotal", "LocalURL", "Destination", "TemplateName", "FileTypes", "PageLocation",
        "MediaLocation", "Depth", "URLFilterInclude", "URLFilterExclude" };
    const std::vector<SummaryCase> cases {
        { "SeparatorInDescription", { { "Description", "He said \"hi\",\"bye\" and 5.25\" disks" } } },
        { "SeparatorInTitle", { { "Title", "a\",\"b" } } },
        { "QuoteBeforeLineBreakInList", { { "URLs", "http://a/\"\r\nhttp://b/\r\n" } } },
        { "LastValueEndsWithQuoteLines", { { "URLFilterExclude", "a\"\r\n\"b\r\n" } } },
        { "SingleStartAddress", { { "URL", "http://a/" }, { "URLs", "" } } },
    };
    Viewer& page = OpenReady("project_summary.htm");
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> expected;
        std::string header;
        std::vector<std::string> values;
        for (const std::string& name : names) {
            // Counter-like names get "1" and the rest get "v"; the "Total" prefix covers
            // TotalBytes and TotalFiles. The lines that follow set specific values for a few
            // fields, and then apply each case's own values last.
            std::string value = name.find("Pct") != std::string::npos || name.starts_with("Pages")
                    || name.starts_with("Media") || name.starts_with("Total") || name == "ErrorsTotal"
                    || name == "Depth"
                ? "1"
                : "v";
            if (name == "Status")
                value = "不完全的";
            if (name == "PageLocation" || name == "MediaLocation")
                value = "2";
            if (name == "URL" || name == "LastRun" || name == "NextRun")
                value = "";
            if (auto given = c.values.find(name); given != c.values.end())
                value = given->second;
            header += (header.empty() ? "" : ",") + name;
            values.push_back(value);
            expected[name] = value;
        }
        // One header line and one record, as the summary file holds them.
        const std::string text = header + "\r\n" + Record(values);
        const QJsonObject row = QJsonDocument::fromJson(
            QByteArray::fromStdString(
                page.Text(QStringLiteral("JSON.stringify(ksReport.readSummary(%1).rows[0])").arg(JsString(text)))))
                                    .object();
        for (const auto& [name, value] : expected)
            EXPECT_EQ(row[QString::fromStdString(name)].toString().toStdString(), value) << name;
    }
}

// The pages over report files the program wrote itself from a project: what
// the writer and the reader agree on, end to end.
TEST(ReportViewerOfWrittenReports, ShowWhatTheProgramWrote)
{
    test::TempApp app;
    const fs::path fixtures = fs::path(KESTROW_FIXTURES_DIR) / "report_projects";
    const std::string file = app.ProjectsFolder() + "General/site.kprj";
    // The project and its list are copied into the app's projects folder before loading, so the
    // writers work on a fixed project.
    test::WriteBytes(file, test::ReadBytes(fixtures / "site.kprj"));
    test::WriteBytes(app.ProjectsFolder() + "General/site.dwn", test::ReadBytes(fixtures / "site.dwn"));
    const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(file);
    ASSERT_TRUE(task);
    // Both writers fill the folder that ReportFolder names, and the pages opened below read their
    // data from there.
    WriteSummaryReport(*task);
    WritePageReport(*task);
    const QString folder = QString::fromStdString(ReportFolder(*task));

    // A profile of this test's own; the shared world is not used here.
    QWebEngineProfile profile;
    profile.settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    {
        // Each viewer lives in its own block, so it is destroyed before the next one opens and
        // before the profile goes.
        Viewer summary(&profile, QUrl::fromLocalFile(folder + QStringLiteral("project_summary.htm")));
        ASSERT_EQ(summary.ReadyState(), "done");
        const auto field = [&](const char* name) {
            return summary.Text(QStringLiteral("document.querySelector('[data-field=\"%1\"]').textContent")
                                    .arg(QLatin1StringView(name)));
        };
        EXPECT_EQ(field("TaskName"), "site");
        EXPECT_EQ(field("Description"), "Say \"hi\", twice");
        EXPECT_EQ(field("PagesDownloaded"), "2");
        EXPECT_THAT(summary.consoleErrors(), IsEmpty());
    }
    {
        QUrl address = QUrl::fromLocalFile(folder + QStringLiteral("project_report.htm"));
        address.setQuery(QStringLiteral("show=html"));
        Viewer pages(&profile, address);
        ASSERT_EQ(pages.ReadyState(), "done");
        // Three records in the written list are pages, and the titles below keep their quotes as
        // text.
        EXPECT_EQ(pages.Number("Number(document.getElementById('count').dataset.shown)"), 3);
        EXPECT_EQ(
            pages.Strings("[...document.querySelectorAll('#rows td[data-column=Title]')].map(e => e.textContent)"),
            (std::vector<std::string> { "Example \"Home\"", "News", "Gone" }));
        EXPECT_THAT(pages.consoleErrors(), IsEmpty());
    }
}

} // namespace
} // namespace ks

KS_BROWSER_TEST_MAIN()
