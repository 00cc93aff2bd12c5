// The save list: rows added once, a numbered series, dropped addresses and
// HTML, the delete key, the column switches and their settings.
#include "ui/save_list/url_list_form.h"

#include "content/link_parser.h"
#include "platform/settings.h"
#include "tests/support/temp_app.h"
#include "tests/support/widget_application.h"
#include "ui/page_saver/project_name_rules.h"
#include "ui/save_list/page_links_frame.h"
#include "ui/save_list/page_source.h"
#include "ui/save_list/save_list_model.h"
#include "ui/save_list/url_series.h"
#include "ui/save_list/url_series_dialog.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <QUrl>
#include <gtest/gtest.h>

namespace ks {
namespace {

// Drives the save list and its helpers through their public calls. SeriesAddresses turns a
// template holding a number mark into addresses, and the series dialog builds the same list from
// its fields. TformURLList takes addresses from a page source, from series and from dropped data,
// keeps each once and stores which columns show. TframePageLinks lists a page and its links with
// sortable columns, and the project-name rules clean typed names and folders. FixedPage gives the
// list and the links frame a page whose address and title the test sets.
KS_TEST_WIDGET_APPLICATION("save_list_test");

// Turns UTF-8 literals into a QStringList for expected results.
QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.push_back(QString::fromUtf8(text));
    return list;
}

// A page source with a settable address and title; Open records each address it is asked to open,
// and Page returns null.
class FixedPage : public TPageSource {
public:
    QString url = QStringLiteral("http://host/docs/index.htm");
    QString title = QStringLiteral("Docs");
    QStringList opened;
    QString CurrentUrl() const override { return url; }
    QString CurrentTitle() const override { return title; }
    QWebEnginePage* Page() const override { return nullptr; }
    void Open(const QString& address) override { opened.push_back(address); }
};

TEST(UrlSeries, NumbersReplaceTheMark)
{
    struct Case {
        const char* name;
        const char* start;
        const char* end;
        int digits;
        QStringList expected;
    };
    // Digits pads each number to that width, 2 giving 08 to 11 and 4 giving 0007; an end below the
    // start yields nothing, and an unreadable start counts as 0.
    const Case cases[] = {
        { "8 to 11 in tens", "8", "11", 2,
            Texts({ "http://h/p08.htm", "http://h/p09.htm", "http://h/p10.htm", "http://h/p11.htm" }) },
        { "end below start", "5", "3", 0, {} },
        { "one number", "7", "7", 4, Texts({ "http://h/p0007.htm" }) },
        { "unreadable start counts 0", "x", "1", 0, Texts({ "http://h/p0.htm", "http://h/p1.htm" }) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SeriesAddresses(QStringLiteral("http://h/p%x%.htm"), QString::fromLatin1(c.start),
                      QString::fromLatin1(c.end), c.digits),
            c.expected)
            << c.name;
    // Every %x% in the template is replaced, not just the first.
    EXPECT_EQ(SeriesAddresses(QStringLiteral("http://h/%x%/p%x%.htm"), QStringLiteral("1"), QStringLiteral("1"), 0),
        QStringList { QStringLiteral("http://h/1/p1.htm") });
    // The uppercase %X% is not a mark, so each of the two numbers yields the template unchanged.
    EXPECT_EQ(SeriesAddresses(QStringLiteral("http://h/%X%.htm"), QStringLiteral("1"), QStringLiteral("2"), 0),
        QStringList({ QStringLiteral("http://h/%X%.htm"), QStringLiteral("http://h/%X%.htm") }))
        << "the mark is compared exactly";
}

TEST(UrlSeries, TheDialogReadsItsFields)
{
    TdlgCreateURLSeries dialog(QStringLiteral("http://h/p.htm"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("创建网址序列"));
    EXPECT_EQ(dialog.edXs->text(), QStringLiteral("0"));
    EXPECT_EQ(dialog.edXe->text(), QStringLiteral("0"));
    dialog.edURL->setCursorPosition(10);
    dialog.btnInsertMark->click();
    EXPECT_EQ(dialog.edURL->text(), QStringLiteral("http://h/p%x%.htm"));
    dialog.edXs->setText(QStringLiteral("8"));
    dialog.edXe->setText(QStringLiteral("11"));
    // Padding index 1 means two digits, so 8 to 11 gives four addresses starting with p08.
    dialog.cbPadding->setCurrentIndex(1);
    EXPECT_EQ(dialog.cbPadding->currentText(), QStringLiteral("10's"));
    EXPECT_EQ(dialog.Addresses().size(), 4);
    EXPECT_EQ(dialog.Addresses().front(), QStringLiteral("http://h/p08.htm"));
}

TEST(SaveList, AnAddressIsListedOnce)
{
    test::TempApp world;
    TformURLList list;
    QAbstractItemModelTester tester(&list.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.AddUrlToList(QStringLiteral("Home"), QStringLiteral("http://host/"));
    // A host differing only in case counts as the same address and an empty address is skipped,
    // leaving one row with the first title.
    list.AddUrlToList(QStringLiteral("Again"), QStringLiteral("http://HOST/"));
    list.AddUrlToList(QStringLiteral("Empty"), QString());
    ASSERT_EQ(list.Model().Count(), 1);
    EXPECT_EQ(list.Model().Row(0).title, QStringLiteral("Home"));
    // The tooltip is the title and address joined by CR LF.
    EXPECT_EQ(list.Model().data(list.Model().index(0, 0), Qt::ToolTipRole).toString(),
        QStringLiteral("Home\r\nhttp://host/"));
    EXPECT_EQ(list.Model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("标题"));
    EXPECT_EQ(list.Model().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("网址"));
}

TEST(SaveList, TheCurrentPageAndItsSeries)
{
    test::TempApp world;
    FixedPage page;
    TformURLList list;
    list.SetSource(&page);
    // The add-page action takes address and title from the source.
    list.actURLListAddPageURL->trigger();
    ASSERT_EQ(list.Model().Count(), 1);
    EXPECT_EQ(list.Model().Row(0).title, QStringLiteral("Docs"));

    list.AddSeries(
        SeriesAddresses(QStringLiteral("http://host/p%x%.htm"), QStringLiteral("8"), QStringLiteral("11"), 2));
    // Series rows get no title, and adding a series switches the view to the address column alone.
    EXPECT_EQ(list.Model().Count(), 5);
    EXPECT_EQ(list.Model().Row(4).address, QStringLiteral("http://host/p11.htm"));
    EXPECT_TRUE(list.Model().Row(4).title.isEmpty());
    EXPECT_FALSE(list.ShowsTitle()) << "a series shows the address column alone";
    EXPECT_TRUE(list.ShowsUrl());

    // A hundred thousand at once: one insertion, each listed once.
    list.AddSeries(
        SeriesAddresses(QStringLiteral("http://host/n%x%.htm"), QStringLiteral("1"), QStringLiteral("100000"), 0));
    EXPECT_EQ(list.Model().Count(), 100005);
    list.AddSeries(
        SeriesAddresses(QStringLiteral("http://host/n%x%.htm"), QStringLiteral("1"), QStringLiteral("10"), 0));
    // Every address from 1 to 10 is already listed, so nothing is added.
    EXPECT_EQ(list.Model().Count(), 100005);

    // A local page cannot be added.
    page.url = QStringLiteral("FILE:///home/me/a.htm");
    list.actURLListClearAll->trigger();
    EXPECT_EQ(list.Model().Count(), 0);
    // A file address is refused even with its scheme in capitals.
    list.AddCurrentPage();
    EXPECT_EQ(list.Model().Count(), 0);
}

TEST(SaveList, DroppedAddressesAreKeptAsDropped)
{
    test::TempApp world;
    // Parser rules must load before HTML can be dropped; the data directory comes from a build
    // definition.
    ASSERT_TRUE(LoadParserRules(std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/parser.ini"));
    TformURLList list;
    QMimeData urls;
    urls.setUrls({ QUrl(QStringLiteral("http://host/a%23b.htm")), QUrl(QStringLiteral("file:///etc/passwd")) });
    // The file address is skipped and the encoded %23 is kept as dropped, not decoded.
    EXPECT_EQ(list.AddDropped(urls), 1);
    EXPECT_EQ(list.Model().Row(0).address, QStringLiteral("http://host/a%23b.htm"));

    QMimeData text;
    text.setText(QStringLiteral("  http://host/c%20d.htm  "));
    // Dropped text is trimmed of surrounding spaces and its %20 stays encoded.
    EXPECT_EQ(list.AddDropped(text), 1);
    EXPECT_EQ(list.Model().Row(1).address, QStringLiteral("http://host/c%20d.htm"));

    QMimeData html;
    html.setHtml(QStringLiteral("<base href=\"http://host/dir/\"><a href=\"x.htm\">Ex</a> <a href=\"y.htm\"></a>"
                                "<a href=\"file:///etc/hosts\">local</a><a href=\"x.htm\">again</a>"));
    // Links resolve against the base href; the file link and the second x.htm are skipped, so two
    // rows are added: x.htm titled Ex and y.htm titled by its file name.
    ASSERT_EQ(list.AddDropped(html), 2);
    EXPECT_EQ(list.Model().Row(2).address, QStringLiteral("http://host/dir/x.htm"));
    EXPECT_EQ(list.Model().Row(2).title, QStringLiteral("Ex"));
    EXPECT_EQ(list.Model().Row(3).title, QStringLiteral("y.htm")) << "no text: titled by its file name";
}

TEST(SaveList, TheDeleteKeyRemovesTheSelectedRows)
{
    test::TempApp world;
    FixedPage page;
    TformURLList list;
    list.SetSource(&page);
    for (const char* address : { "http://h/1", "http://h/2", "http://h/3" })
        list.AddUrlToList({}, QString::fromLatin1(address));
    list.show();
    QTreeView* view = list.View();
    // Rows 0 and 2 are selected, so Delete leaves only the middle address.
    view->selectionModel()->select(list.Model().index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->selectionModel()->select(list.Model().index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(view, Qt::Key_Delete);
    ASSERT_EQ(list.Model().Count(), 1);
    EXPECT_EQ(list.Model().Row(0).address, QStringLiteral("http://h/2"));
    // A double-click asks the source to open that row's address.
    emit view->doubleClicked(list.Model().index(0, 1));
    EXPECT_EQ(page.opened, QStringList { QStringLiteral("http://h/2") });
}

TEST(SaveList, AtLeastOneColumnShowsAndTheChoiceIsKept)
{
    test::TempApp world;
    {
        TformURLList list;
        EXPECT_TRUE(list.ShowsTitle()) << "title column on by default";
        EXPECT_FALSE(list.ShowsUrl()) << "address column off by default";
        // Hiding the title while the address is hidden shows the address instead; hiding the
        // address while the title is hidden brings the title back.
        list.actURLListShowTitle->trigger(); // off, while the address column is off
        EXPECT_FALSE(list.ShowsTitle());
        EXPECT_TRUE(list.ShowsUrl());
        list.actURLListShowURL->trigger(); // off: the title column comes back
        EXPECT_TRUE(list.ShowsTitle());
        EXPECT_FALSE(list.ShowsUrl());
        list.actURLListShowURL->trigger();
        EXPECT_TRUE(list.ShowsTitle());
        EXPECT_TRUE(list.ShowsUrl());
    }
    // The choices are written when the list is destroyed, and a new list reads them back.
    EXPECT_TRUE(ReadSetting("Settings/Browser", "URLListShowTitle", false));
    EXPECT_TRUE(ReadSetting("Settings/Browser", "URLListShowURL", false));
    TformURLList again;
    EXPECT_TRUE(again.ShowsUrl());
}

TEST(PageLinks, ThePageItsFramesAndLinksEachOnce)
{
    FixedPage page;
    TframePageLinks links;
    links.SetSource(&page);
    // The page comes with four found links: a frame, a PDF one level up, a link back to the page
    // and a ZIP.
    links.ShowLinks(QStringLiteral("http://host/docs/index.htm"), QStringLiteral("Docs"),
        { { QStringLiteral("FRAME"), QStringLiteral("menu.htm"), QString() },
            { QStringLiteral("A"), QStringLiteral("../b.pdf"), QStringLiteral("Manual") },
            { QStringLiteral("A"), QStringLiteral("index.htm"), QStringLiteral("Self") },
            { QStringLiteral("A"), QStringLiteral("a.zip"), QStringLiteral("Zip") } });
    QStandardItemModel& model = *links.Model();
    // Four rows: the page itself, then the frame, the PDF and the ZIP; the link to index.htm
    // repeats the page's own address and is dropped.
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.horizontalHeaderItem(0)->text(), QStringLiteral("文件名"));
    EXPECT_EQ(model.horizontalHeaderItem(3)->text(), QStringLiteral("标记"));
    EXPECT_EQ(model.item(0, 4)->text(), QStringLiteral("http://host/docs/index.htm"));
    EXPECT_TRUE(model.item(0, 0)->font().bold()) << "the page's own row";
    EXPECT_EQ(model.item(1, 3)->text(), QStringLiteral("FRAME"));
    EXPECT_FALSE(model.item(1, 0)->font().bold());
    EXPECT_EQ(model.item(2, 0)->text(), QStringLiteral("b.pdf"));
    EXPECT_EQ(model.item(2, 2)->text(), QStringLiteral(".pdf"));
    EXPECT_EQ(model.item(2, 4)->text(), QStringLiteral("http://host/b.pdf"));

    // A header click sorts by its column, a second one reverses.
    QHeaderView* header = links.View()->header();
    emit header->sectionClicked(0);
    header->setSortIndicator(0, Qt::AscendingOrder);
    // Ascending by file name puts a.zip first; descending puts menu.htm first.
    EXPECT_EQ(links.View()->model()->index(0, 0).data().toString(), QStringLiteral("a.zip"));
    header->setSortIndicator(0, Qt::DescendingOrder);
    EXPECT_EQ(links.View()->model()->index(0, 0).data().toString(), QStringLiteral("menu.htm"));
    // The double-click uses the sorted view's row, and the source opens that row's resolved
    // address.
    emit links.View()->doubleClicked(links.View()->model()->index(0, 4));
    EXPECT_EQ(page.opened, QStringList { QStringLiteral("http://host/docs/menu.htm") });
}

TEST(PageSaverProjectFields, NamesAndFoldersAreCleaned)
{
    struct Case {
        const char* typed;
        const char* name;
        const char* folder;
    };
    const Case cases[] = {
        { "a/b:c?", "abc", "a/b:c/" },
        { "/home//me\\Sites", "homemeSites", "/home/me/Sites/" },
        { "News|<>*\"", "News", "News/" },
    };
    // Names lose every refused character, slashes and colons too; folders keep slashes and colons,
    // turn backslashes into slashes, merge doubled slashes and end with a slash.
    for (const Case& c : cases) {
        EXPECT_EQ(CleanProjectNameText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.name)) << c.typed;
        EXPECT_EQ(CleanSaveToText(QString::fromUtf8(c.typed)), QString::fromUtf8(c.folder)) << c.typed;
    }
    // A colon is refused in a name but allowed in a folder; a question mark is refused in a
    // folder.
    EXPECT_TRUE(RefusedInProjectName(QStringLiteral(":")));
    EXPECT_FALSE(RefusedInSaveTo(QStringLiteral(":")));
    EXPECT_TRUE(RefusedInSaveTo(QStringLiteral("?")));
    EXPECT_FALSE(RefusedInProjectName(QStringLiteral("a")));
}

} // namespace
} // namespace ks
