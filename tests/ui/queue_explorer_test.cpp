// The queue explorer: the picture and colour of each item, the rows of a
// real queue and how they follow the engine's reports, its pop-up menu's
// marks and browsing, the click on a mark and the double-click, and the
// column widths it keeps.
#include "engine/app/app_context.h"
#include "engine/core/engine_observer.h"
#include "engine/project/project.h"
#include "engine/queue/queue_item.h"
#include "platform/settings.h"
#include "ui/queue_explorer/explore_model.h"
#include "ui/queue_explorer/explore_rows.h"
#include "ui/queue_explorer/form_explore.h"

#include "tests/support/dialog_answers.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_app.h"
#include "tests/support/temp_world.h"
#include "tests/support/widget_application.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace ks {
namespace {

// Checks the queue explorer's model and form against queue files written by hand. Each fixture
// test saves a project whose queue file holds one address line and one record line per item, makes
// it the active project, and either reloads a bare TExploreModel or drives a TFormExplore through
// its menu actions, mouse and keys. Rows are only refreshed by Reload, RefreshItem or
// RefreshItems, so tests that change the queue call one of these before checking the rows. Picture
// numbers in the expected vectors match the TStatePicture cases of the first test for the same
// mark and state.
KS_TEST_WIDGET_APPLICATION("queue_explorer_test");

using P = TStatePicture;

// Each case pairs a fetch mode and a raw stored state with its picture; the Conditional cases show
// that the update mark takes precedence over states that would otherwise give Error or Done.
TEST(ExploreRows, StatePictureByMarkAndState)
{
    const struct {
        const char* name;
        TFetchMode mode;
        int state;
        P picture;
    } cases[] = {
        { "update_wins_over_saved", TFetchMode::Conditional, 5, P::Update },
        { "update_wins_over_error", TFetchMode::Conditional, 3, P::Update },
        { "update_on_queued", TFetchMode::Conditional, 0, P::Update },
        { "queued_unmarked", TFetchMode::Unmarked, 0, P::Unmarked },
        { "queued_marked", TFetchMode::Normal, 0, P::Download },
        { "fetching", TFetchMode::Normal, 1, P::Download },
        { "updating_unmarked", TFetchMode::Unmarked, 2, P::Unmarked },
        { "error", TFetchMode::Normal, 3, P::Error },
        { "error_unmarked", TFetchMode::Unmarked, 3, P::Error },
        { "no_state", TFetchMode::Normal, 4, P::None },
        { "saved", TFetchMode::Normal, 5, P::Done },
        { "parsed", TFetchMode::Unmarked, 10, P::Done },
        { "deleted", TFetchMode::Normal, 11, P::Done },
        { "newer_state", TFetchMode::Normal, 12, P::Done },
    };
    // The case name is streamed into each failure so the failing row can be identified.
    for (const auto& c : cases)
        EXPECT_EQ(StatePictureOf(c.mode, StoredItemState(c.state)), c.picture) << c.name;
}

// An empty title falls back to the last path segment of the address, and an address ending in a
// slash gives an empty title.
TEST(ExploreRows, TitleAndColour)
{
    EXPECT_EQ(RowTitle("Home", "http://host/dir/page.htm"), QStringLiteral("Home"));
    EXPECT_EQ(RowTitle("", "http://host/dir/page.htm"), QStringLiteral("page.htm"));
    EXPECT_EQ(RowTitle("", "http://host/dir/"), QString());
    EXPECT_EQ(RowTitle("首页", "http://host/"), QStringLiteral("首页"));

    // States with no colour give std::nullopt, so a row in that state keeps the view's default
    // text colour.
    const struct {
        int state;
        std::optional<QColor> colour;
    } colours[] = {
        { 0, QColor(Qt::gray) },
        { 1, QColor(Qt::darkGreen) },
        { 2, std::nullopt },
        { 3, QColor(Qt::darkRed) },
        { 5, QColor(Qt::darkBlue) },
        { 6, std::nullopt },
        { 8, QColor(Qt::darkBlue) },
        { 10, QColor(Qt::darkBlue) },
        { 11, std::nullopt },
    };
    for (const auto& c : colours)
        EXPECT_EQ(RowColour(StoredItemState(c.state)), c.colour) << c.state;
}

// One queue item as written into a queue file; the fields feed Record in the order it writes them.
struct TItemSpec {
    const char* address;
    int state;
    TFetchMode mode;
    const char* title;
    const char* fileType;
    const char* contentType;
    const char* referer;
};

// A synthetic queue of five items and one unpaired address line: every
// picture once.
const TItemSpec kFiveItems[] = {
    { "http://host.test/", 10, TFetchMode::Normal, "Home", "HTML", "text/html", "" },
    { "http://host.test/dir/page.htm", 0, TFetchMode::Normal, "", "HTML", "", "http://host.test/" },
    { "http://host.test/a.gif", 0, TFetchMode::Unmarked, "Logo", "Images", "", "http://host.test/" },
    { "http://host.test/gone.htm", 3, TFetchMode::Normal, "Gone", "HTML", "", "http://host.test/dir/page.htm" },
    { "http://host.test/b.css", 5, TFetchMode::Conditional, "", "Styles", "text/css", "http://host.test/" },
};

// Builds the tab-separated record line in the order state, result, file type, content type, level,
// referer, modified, mode number, title, size, followed by two empty fields; the fixed level 1 and
// size 2048 are what RowsOfASyntheticQueue reads back.
std::string Record(const TItemSpec& item)
{
    return std::to_string(item.state) + "\tHTTP/1.1 200 OK\t" + item.fileType + "\t" + item.contentType + "\t1\t"
        + item.referer + "\tSat, 01 Nov 2026 10:00:00 GMT\t" + std::to_string(StoredNumber(item.mode)) + "\t"
        + item.title + "\t2048\t\t";
}

std::string QueueText(const std::vector<TItemSpec>& items, bool unpairedLine)
{
    std::string text;
    for (const TItemSpec& item : items)
        text += std::string(item.address) + "\r\n" + Record(item) + "\r\n";
    // A trailing address with no record line after it, used to check that a half-written item is
    // not shown.
    if (unpairedLine)
        text += "http://host.test/unpaired.htm\r\n";
    return text;
}

class QueueExplorerTest : public ::testing::Test {
protected:
    // A project saved with the queue file given; the active project.
    std::shared_ptr<TKSTask> MakeActive(const std::string& queue)
    {
        // The task is saved before its queue file is written and then loaded by name, so the
        // active project is the loaded copy; the returned pointer is that copy, not this local.
        TKSTask task;
        task.FileName = world.ProjectsFolder() + "General/site.kprj";
        task.URL = "http://host.test/";
        task.Destination = world.SitesFolder() + "site/";
        task.SaveProject();
        test::WriteBytes(task.GetDownloadStatePath(), queue);
        App().LoadActiveTask(task.FileName);
        return App().ActiveTask();
    }

    // Collects the display text of one column, one entry per row, top to bottom.
    QStringList Column(const QAbstractItemModel& model, int column) const
    {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.index(row, column).data().toString();
        return texts;
    }

    // Reads column 0 through StatePictureRole, which carries the picture as an int rather than as
    // text.
    std::vector<int> Pictures(const QAbstractItemModel& model) const
    {
        std::vector<int> pictures;
        for (int row = 0; row < model.rowCount(); ++row)
            pictures.push_back(model.index(row, 0).data(TExploreModel::StatePictureRole).toInt());
        return pictures;
    }

    // Clears the selection first so earlier selections in the same test do not carry over; the
    // current index is set without changing the selection so commands that act on the current row
    // see the first row given.
    void Select(TFormExplore& explorer, std::initializer_list<int> rows)
    {
        explorer.List().clearSelection();
        for (const int row : rows)
            explorer.List().selectionModel()->select(
                explorer.Model().index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // An empty list leaves nothing selected and the current index unchanged.
        if (rows.size() > 0)
            explorer.List().selectionModel()->setCurrentIndex(
                explorer.Model().index(*rows.begin(), 1), QItemSelectionModel::NoUpdate);
    }

    // Menu actions are found by object name; a misspelt name gives a null pointer and the caller
    // crashes on its first use.
    QAction* Item(const TFormExplore& explorer, const char* name) const
    {
        return explorer.Menu().findChild<QAction*>(QLatin1String(name));
    }

    // Holds the temporary folders and app state that every test in this fixture uses for projects
    // and sites.
    test::TempApp world;
};

TEST_F(QueueExplorerTest, RowsOfASyntheticQueue)
{
    // The items are saved straight into a fresh task rather than read from a queue file, so this
    // test exercises ParseItemRecord and Reload without MakeActive.
    auto task = std::make_shared<TKSTask>();
    for (const TItemSpec& spec : kFiveItems) {
        TKSQItem item(task.get());
        item.URL = spec.address;
        ParseItemRecord(Record(spec), '\t', item);
        item.SaveItem();
    }
    TExploreModel model;
    // The Fatal mode makes any breach of the item model contract, during Reload or later, abort
    // the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.Reload(task);

    ASSERT_EQ(model.rowCount(), 5);
    ASSERT_EQ(model.columnCount(), 10);
    // Rows keep queue order: Done for the parsed start page, Download for the marked waiting page,
    // Unmarked for the logo, Error for gone.htm and Update for the conditional stylesheet.
    EXPECT_EQ(Pictures(model), (std::vector<int> { 4, 1, 0, 3, 2 }));
    EXPECT_EQ(Column(model, TExploreModel::StatusColumn),
        QStringList({ QStringLiteral("分析"), QStringLiteral("无"), QStringLiteral("无"), QStringLiteral("错误"),
            QStringLiteral("保存") }));
    EXPECT_EQ(Column(model, TExploreModel::TitleColumn),
        QStringList({ QStringLiteral("Home"), QStringLiteral("page.htm"), QStringLiteral("Logo"),
            QStringLiteral("Gone"), QStringLiteral("b.css") }));
    EXPECT_EQ(model.index(1, TExploreModel::AddressColumn).data().toString(),
        QStringLiteral("http://host.test/dir/page.htm"));
    EXPECT_EQ(model.index(2, TExploreModel::TypeColumn).data().toString(), QStringLiteral("Images"));
    EXPECT_EQ(model.index(2, TExploreModel::SizeColumn).data().toString(), QStringLiteral("2048"));
    EXPECT_EQ(model.index(2, TExploreModel::ModifiedColumn).data().toString(),
        QStringLiteral("Sat, 01 Nov 2026 10:00:00 GMT"));
    EXPECT_EQ(model.index(2, TExploreModel::ResultColumn).data().toString(), QStringLiteral("HTTP/1.1 200 OK"));
    EXPECT_EQ(model.index(2, TExploreModel::LevelColumn).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(model.index(3, TExploreModel::RefererColumn).data().toString(),
        QStringLiteral("http://host.test/dir/page.htm"));
    EXPECT_EQ(model.index(0, TExploreModel::MarkColumn).data().toString(), QString()) << "the picture only";
    EXPECT_FALSE(model.index(0, TExploreModel::MarkColumn).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(model.index(0, TExploreModel::TitleColumn).data(Qt::DecorationRole).value<QIcon>().isNull());
    // Column 2 is the title column in this layout, and row 3 is the error item, so its text takes
    // that state's colour.
    EXPECT_EQ(model.index(3, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkRed));
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("标记"));
    EXPECT_EQ(model.headerData(9, Qt::Horizontal).toString(), QStringLiteral("参考"));
}

TEST_F(QueueExplorerTest, AnUnpairedLastAddressIsNoRow)
{
    // Two complete items plus the unpaired line make five lines in the file.
    const std::vector<TItemSpec> two(std::begin(kFiveItems), std::begin(kFiveItems) + 2);
    const auto task = MakeActive(QueueText(two, true));
    // The project load does not read the queue; the count stays 0 until the explorer reloads.
    ASSERT_EQ(task->DownloadListCount(), 0) << "the queue file is read by the explorer";
    TFormExplore explorer;
    QAbstractItemModelTester tester(&explorer.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    explorer.Reload();
    // All five lines are counted, including the unpaired one, yet only the two complete items
    // become rows.
    EXPECT_EQ(task->DownloadListCount(), 5);
    EXPECT_EQ(explorer.Model().rowCount(), 2);
    EXPECT_EQ(Pictures(explorer.Model()), (std::vector<int> { 4, 1 }));
}

TEST_F(QueueExplorerTest, RowsFollowTheReportedItems)
{
    const auto task = MakeActive(QueueText({ kFiveItems[0], kFiveItems[1] }, false));
    TFormExplore explorer;
    QAbstractItemModelTester tester(&explorer.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    explorer.Reload();
    ASSERT_EQ(explorer.Model().rowCount(), 2);
    // Row 1 is selected before the report so the test can check that the new row and the changed
    // row do not disturb the selection.
    Select(explorer, { 1 });
    QSignalSpy changed(&explorer.Model(), &QAbstractItemModel::dataChanged);

    // The engine fetched the second item and found a new one.
    auto item = task->LoadItem(2);
    item->SetState(TItemState::Fetching);
    item->SaveItem();
    TKSQItem found(task.get());
    found.URL = "http://host.test/new.png";
    found.FileType = "Images";
    found.FetchMode = TFetchMode::Normal;
    const int line = found.SaveItem();
    // One report names both the changed line and the line the new item was saved at.
    explorer.RefreshItem({ 2, line });

    EXPECT_EQ(explorer.Model().rowCount(), 3);
    EXPECT_EQ(changed.count(), 1) << "one notice for the whole report";
    // Row 1 now shows the fetching state; the new item appears as a third row titled from its file
    // name.
    EXPECT_EQ(explorer.Model().index(1, 1).data().toString(), QStringLiteral("正在下载"));
    EXPECT_EQ(explorer.Model().index(2, 2).data().toString(), QStringLiteral("new.png"));
    EXPECT_EQ(explorer.SelectedAddressLines(), std::vector<int> { 2 }) << "the selected row stays selected";

    // A restart empties the queue: the rows go.
    task->Clear();
    explorer.RefreshItem({ 0 });
    EXPECT_EQ(explorer.Model().rowCount(), 0);
}

// Items added to the last block the view has read show, reported or not.
TEST_F(QueueExplorerTest, RowsAddedToTheLastBlockReadShowTheirItems)
{
    const auto task = MakeActive(QueueText({ kFiveItems[0], kFiveItems[1] }, false));
    TExploreModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.Reload(task);
    ASSERT_EQ(
        Column(model, TExploreModel::TitleColumn), QStringList({ QStringLiteral("Home"), QStringLiteral("page.htm") }));

    // These items are appended to the queue after the model has read it, and none of their lines
    // is reported.
    for (const char* name : { "x.png", "y.png", "z.png" }) {
        TKSQItem found(task.get());
        found.URL = std::string("http://host.test/") + name;
        found.FileType = "Images";
        found.FetchMode = TFetchMode::Normal;
        found.SaveItem();
    }
    // An empty report still makes the model read past its last row, which brings the three new
    // items in.
    model.RefreshItems({});

    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(Column(model, TExploreModel::TitleColumn),
        QStringList({ QStringLiteral("Home"), QStringLiteral("page.htm"), QStringLiteral("x.png"),
            QStringLiteral("y.png"), QStringLiteral("z.png") }));
    EXPECT_EQ(model.index(4, TExploreModel::AddressColumn).data().toString(), QStringLiteral("http://host.test/z.png"));
}

TEST_F(QueueExplorerTest, ARowsPictureIsCurrentAfterItsItemChanged)
{
    const auto task = MakeActive(QueueText({ std::begin(kFiveItems), std::end(kFiveItems) }, false));
    TExploreModel model;
    model.Reload(task);
    ASSERT_EQ(Pictures(model), (std::vector<int> { 4, 1, 0, 3, 2 }));
    auto item = task->LoadItem(6);
    item->SetState(TItemState::Saved);
    item->SaveItem();
    // The model keeps its own row copies, so saving the item alone leaves row 3 showing Error.
    EXPECT_EQ(Pictures(model)[3], 3) << "rows are copies until reported";
    model.RefreshItems({ 6 });
    EXPECT_EQ(Pictures(model)[3], 4);
}

TEST_F(QueueExplorerTest, TheMenuWorksOnlyWithASelection)
{
    MakeActive(QueueText({ std::begin(kFiveItems), std::end(kFiveItems) }, false));
    TFormExplore explorer;
    explorer.Reload();
    // These four are enabled only while a row is selected; UpdateMenu must run after the selection
    // changes for them to follow.
    const char* menus[] = { "pmiDownload", "pmiUpdate", "pmiUnmark", "pmiBrowse" };
    explorer.UpdateMenu();
    for (const char* name : menus)
        EXPECT_FALSE(Item(explorer, name)->isEnabled()) << name;
    Select(explorer, { 2 });
    explorer.UpdateMenu();
    for (const char* name : menus)
        EXPECT_TRUE(Item(explorer, name)->isEnabled()) << name;
    // The text of an action is checked here as well as its state.
    EXPECT_EQ(Item(explorer, "pmiDownloadAllUnmarked")->text(), QStringLiteral("取消所有标记"));
    EXPECT_EQ(Item(explorer, "pmiBrowse")->text(), QStringLiteral("浏览(&B)"));
}

// Marks chosen from the menu: what changes, and the queue file written.
TEST_F(QueueExplorerTest, MenuMarksChangeTheQueueAndSaveIt)
{
    const auto task = MakeActive(QueueText({ std::begin(kFiveItems), std::end(kFiveItems) }, false));
    TFormExplore explorer;
    QAbstractItemModelTester tester(&explorer.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    explorer.Reload();

    // Marks the error item at row 3 for download and saves the project, so a fresh load of the
    // project file sees the item queued.
    Item(explorer, "pmiDownloadAllErrors")->trigger();
    EXPECT_EQ(Pictures(explorer.Model()), (std::vector<int> { 4, 1, 0, 1, 2 }));
    const auto saved = TKSTask::LoadProject(task->FileName);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->LoadItem(6)->State, TItemState::Queued) << "the project was saved";

    // Unmarking the selection takes the mark of the waiting item only.
    Select(explorer, { 0, 1, 4 });
    Item(explorer, "pmiUnmarkSelected")->trigger();
    EXPECT_EQ(Pictures(explorer.Model()), (std::vector<int> { 4, 0, 0, 1, 2 }));
    // The parsed item is unchanged in the queue as well as in the row.
    EXPECT_EQ(task->LoadItem(0)->State, TItemState::Parsed);

    Select(explorer, { 0 });
    // Marking the parsed start page for update turns its picture to Update and its status text to
    // the same text as a waiting item.
    Item(explorer, "pmiUpdateSelected")->trigger();
    EXPECT_EQ(Pictures(explorer.Model()), (std::vector<int> { 2, 0, 0, 1, 2 }));
    EXPECT_EQ(explorer.Model().index(0, 1).data().toString(), QStringLiteral("无"));

    // Only the two unmarked rows, 1 and 2, gain a download mark.
    Item(explorer, "pmiDownloadAllUnmarked")->trigger();
    EXPECT_EQ(Pictures(explorer.Model()), (std::vector<int> { 2, 1, 1, 1, 2 }));
    Item(explorer, "pmiUnmarkAll")->trigger();
    EXPECT_EQ(Pictures(explorer.Model()), (std::vector<int> { 0, 0, 0, 0, 2 })) << "the saved item keeps its mark";
    // Every row, the update-marked ones included, ends with the download mark.
    Item(explorer, "pmiDownloadAll")->trigger();
    EXPECT_EQ(Pictures(explorer.Model()), (std::vector<int> { 1, 1, 1, 1, 1 }));
}

// A host that reloads the explorer when a project changed, as the main
// window does.
class ReloadOnProjectChanged : public TEngineObserver {
public:
    explicit ReloadOnProjectChanged(TFormExplore& explorer)
        : m_explorer(explorer)
    {
        SetEngineObserver(this);
    }
    ~ReloadOnProjectChanged() override { SetEngineObserver(nullptr); }
    ReloadOnProjectChanged(const ReloadOnProjectChanged&) = delete;
    ReloadOnProjectChanged& operator=(const ReloadOnProjectChanged&) = delete;
    // Each project change reloads the explorer, as the main window does.
    void ProjectChanged() override { m_explorer.Reload(); }

private:
    TFormExplore& m_explorer;
};

TEST_F(QueueExplorerTest, AMarkCommandRefreshesTheRowsOnce)
{
    const auto task = MakeActive(QueueText({ std::begin(kFiveItems), std::end(kFiveItems) }, false));
    TFormExplore explorer;
    explorer.Reload();
    // Counts dataChanged notices, so the test can show how many times the rows were refreshed for
    // each command.
    QSignalSpy changed(&explorer.Model(), &QAbstractItemModel::dataChanged);

    // With no observer set, the command refreshes the rows itself, once.
    Item(explorer, "pmiDownloadAllErrors")->trigger();
    EXPECT_EQ(changed.count(), 1) << "on its own";
    {
        // While this host is registered, the save inside the command raises ProjectChanged and a
        // reload.
        const ReloadOnProjectChanged host(explorer);
        Item(explorer, "pmiDownloadAllUnmarked")->trigger();
    }
    // The count rises by one only, so the command and the reload together refresh the rows once.
    EXPECT_EQ(changed.count(), 2) << "hosted: the reload the project's change brings is enough";
    EXPECT_EQ(Pictures(explorer.Model()), (std::vector<int> { 4, 1, 1, 1, 2 }));
}

TEST_F(QueueExplorerTest, AProjectThatCannotBeSavedIsToldAndKeepsTheMarks)
{
    const auto task = MakeActive(QueueText({ std::begin(kFiveItems), std::end(kFiveItems) }, false));
    TFormExplore explorer;
    explorer.Reload();
    QString told;
    test::DialogAnswers answers;
    // The handler reads and accepts the message box the failed save raises, recording its text.
    answers.Then([&](QWidget* window) {
        if (auto* box = qobject_cast<QMessageBox*>(window)) {
            told = box->text();
            box->accept();
        }
    });
    {
        // Only while this limit is in scope does the save inside the command fail.
        const test::TFileSizeLimit full(64); // no project file fits
        Item(explorer, "pmiDownloadAllErrors")->trigger();
    }
    // Zero remaining answers shows that exactly the one message box queued for appeared.
    EXPECT_EQ(answers.Remaining(), 0);
    EXPECT_FALSE(told.isEmpty());
    EXPECT_EQ(Pictures(explorer.Model())[3], 1) << "the mark is in the queue";
    // The unsaved change is kept as a dirty queue, not rolled back.
    EXPECT_TRUE(task->DownloadListDirty()) << "and is saved with the project's next save";
}

TEST_F(QueueExplorerTest, AClickOnTheMarkFlipsAWaitingItemOnly)
{
    const auto task = MakeActive(QueueText({ std::begin(kFiveItems), std::end(kFiveItems) }, false));
    TFormExplore explorer;
    // The form must be shown and given a size for visualRect to give real cells to click.
    explorer.resize(900, 300);
    explorer.show();
    explorer.Reload();
    // Clicks the centre of the mark cell of one row.
    auto click = [&](int row) {
        const QRect cell = explorer.List().visualRect(explorer.Model().index(row, TExploreModel::MarkColumn));
        QTest::mouseClick(explorer.List().viewport(), Qt::LeftButton, {}, cell.center());
    };
    click(1);
    click(2);
    click(0);
    // Row 1 goes from Download to Unmarked, row 2 from Unmarked to Download, and row 0, already
    // Done, is left alone.
    EXPECT_EQ(Pictures(explorer.Model()), (std::vector<int> { 4, 0, 1, 3, 2 }));
    EXPECT_TRUE(task->DownloadListDirty()) << "written into the queue, not saved";
    // A second click on row 1 puts its download mark back.
    click(1);
    EXPECT_EQ(Pictures(explorer.Model())[1], 1);

    // The current index is on the title column, not the mark, yet Space still flips row 2's mark
    // from Download back to Unmarked.
    explorer.List().setCurrentIndex(explorer.Model().index(2, TExploreModel::TitleColumn));
    QTest::keyClick(&explorer.List(), Qt::Key_Space);
    EXPECT_EQ(Pictures(explorer.Model())[2], 0) << "Space flips the current row's mark";
}

TEST_F(QueueExplorerTest, BrowsingLiveAndOffline)
{
    // The fourth item's address is not a web address, so the live browse of it must send nothing.
    const auto task = MakeActive(
        QueueText({ kFiveItems[0], kFiveItems[1], kFiveItems[3],
                      { "javascript:alert(1)", 0, TFetchMode::Normal, "", "HTML", "", "http://host.test/" } },
            false));
    TFormExplore explorer;
    explorer.resize(900, 300);
    explorer.show();
    explorer.Reload();
    QSignalSpy browsed(&explorer, &TFormExplore::browse);
    // Takes the last browse signal's address, or an empty string when none was emitted, so each
    // check sees only what its own action sent.
    auto last = [&] { return browsed.isEmpty() ? QString() : browsed.takeLast()[0].toString(); };
    // Builds the file URL the explorer is expected to open for an address of the given content
    // type.
    auto localUrl = [&](const std::string& address, const std::string& type) {
        return QUrl::fromLocalFile(QString::fromStdString(task->LocalFileOfAddress(address, type))).toString();
    };

    // Row 2 is gone.htm, whose referrer is page.htm; both have an empty content type, so their
    // local files are named without one.
    Select(explorer, { 2 });
    Item(explorer, "pmiBrowseURLOnline")->trigger();
    EXPECT_EQ(last(), QStringLiteral("http://host.test/gone.htm"));
    Item(explorer, "pmiBrowseReferrerOnline")->trigger();
    EXPECT_EQ(last(), QStringLiteral("http://host.test/dir/page.htm"));
    Item(explorer, "pmiBrowseURLOffline")->trigger();
    EXPECT_EQ(last(), localUrl("http://host.test/gone.htm", ""));
    Item(explorer, "pmiBrowseReferrerOffline")->trigger();
    EXPECT_EQ(last(), localUrl("http://host.test/dir/page.htm", ""));

    // The referrer's file is named by the referrer's own type.
    Select(explorer, { 1 });
    Item(explorer, "pmiBrowseReferrerOffline")->trigger();
    EXPECT_EQ(last(), localUrl("http://host.test/", "text/html"));
    Select(explorer, { 0 });
    Item(explorer, "pmiBrowseReferrerOnline")->trigger();
    // Nothing is emitted for an empty referrer.
    EXPECT_TRUE(browsed.isEmpty()) << "a start address has no referrer";

    Select(explorer, { 3 });
    Item(explorer, "pmiBrowseURLOnline")->trigger();
    EXPECT_TRUE(browsed.isEmpty()) << "only web addresses are opened live";

    const QRect cell = explorer.List().visualRect(explorer.Model().index(2, TExploreModel::AddressColumn));
    // A double-click is the second press of a click.
    QTest::mouseClick(explorer.List().viewport(), Qt::LeftButton, {}, cell.center());
    // A plain double-click opens the row's own local file.
    QTest::mouseDClick(explorer.List().viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(last(), localUrl("http://host.test/gone.htm", ""));
    // With Shift held, the double-click opens the referrer live instead.
    QTest::mouseDClick(explorer.List().viewport(), Qt::LeftButton, Qt::ShiftModifier, cell.center());
    EXPECT_EQ(last(), QStringLiteral("http://host.test/dir/page.htm"));
}

TEST_F(QueueExplorerTest, ColumnWidthsAreKept)
{
    {
        TFormExplore explorer;
        // Default widths are used while no setting has been stored.
        EXPECT_EQ(explorer.List().columnWidth(TExploreModel::MarkColumn), 40);
        EXPECT_EQ(explorer.List().columnWidth(TExploreModel::RefererColumn), 200);
        // The new width is written to settings when the form is destroyed at the end of this
        // block.
        explorer.List().setColumnWidth(TExploreModel::AddressColumn, 321);
    }
    // The setting holds the widths of all columns as a comma list in column order; the first four
    // are the mark, status, title and changed address widths.
    EXPECT_TRUE(ReadSetting(kSettingsKey, "lvExplore", QString()).startsWith(QStringLiteral("40,70,150,321,")));
    TFormExplore again;
    // A new form reads the stored list back, so the changed width survives.
    EXPECT_EQ(again.List().columnWidth(TExploreModel::AddressColumn), 321);
}

TEST_F(QueueExplorerTest, ReleasedItHoldsNoProject)
{
    const auto task = MakeActive(QueueText({ kFiveItems[0] }, false));
    TFormExplore explorer;
    explorer.Reload();
    EXPECT_EQ(explorer.Model().Task(), task);
    // Release drops both the rows and the reference to the project.
    explorer.Release();
    EXPECT_EQ(explorer.Model().rowCount(), 0);
    EXPECT_FALSE(explorer.Model().Task());
    // After release, reports are ignored; rows return only when Reload is called again.
    explorer.RefreshItem({ 0 });
    EXPECT_EQ(explorer.Model().rowCount(), 0) << "reports wait for the next reload";
}

} // namespace
} // namespace ks
