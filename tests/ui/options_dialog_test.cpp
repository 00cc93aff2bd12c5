// The options dialog over a real application context in a private world:
// what it shows of the stored settings, what OK writes through the setters
// (checked after a new program start), that Cancel and Escape write nothing,
// the delay's two units, and the proxy password kept out of sight.
#include "ui/dialogs/options_dialog.h"

#include "engine/app/app_context.h"
#include "platform/owner_only_file.h"
#include "platform/settings.h"
#include "tests/support/dialog_answers.h"
#include "tests/support/temp_app.h"
#include "tests/support/widget_application.h"
#include "ui/main_window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace ks {
namespace {

// Invoked once at namespace scope, before any test below builds a widget or dialog.
KS_TEST_WIDGET_APPLICATION("options_dialog_test");

// Looks the control up by object name anywhere under the dialog. A missing name records a
// non-fatal failure that carries the name, and the null is still returned to the caller.
template <class Control> Control* Find(const QWidget& dialog, const char* name)
{
    auto* control = dialog.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// setText stands in for typing: no key events reach the dialog and textEdited is not emitted, so
// only what follows textChanged or what OK reads sees the new text.
void Type(const TdlgOptions& dialog, const char* edit, const QString& text)
{
    Find<QLineEdit>(dialog, edit)->setText(text);
}

// click() emits clicked at once, so the dialog's OK handling and every setter it calls have
// finished when this returns; the checks after it rely on that.
void ClickOK(TdlgOptions& dialog)
{
    Find<QPushButton>(dialog, "btnOK")->click();
}

TEST(OptionsDialog, IsBuiltAsTheProgramDescribesIt)
{
    // Made before the dialog so the dialog, built next, reads this world's settings rather than
    // any other.
    test::TempApp world;
    TdlgOptions dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Kestrow 选项"));

    auto* tree = Find<QTreeWidget>(dialog, "tvPages");
    // Asserted rather than expected so the loop below never asks for a root that is not there.
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    const QStringList roots { QStringLiteral("常规设置"), QStringLiteral("性能"), QStringLiteral("连接"),
        QStringLiteral("默认文件夹") };
    for (int i = 0; i < roots.size(); ++i)
        EXPECT_EQ(tree->topLevelItem(i)->text(0), roots[i]);
    QTreeWidgetItem* connection = tree->topLevelItem(2);
    ASSERT_EQ(connection->childCount(), 1);
    EXPECT_EQ(connection->child(0)->text(0), QStringLiteral("代理服务器"));
    EXPECT_TRUE(connection->isExpanded());
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));

    // Each node shows its page, by its place in the expanded tree.
    auto* pages = Find<QStackedWidget>(dialog, "pcPages");
    // The pairs visit every node of the expanded tree, the proxy child included. Captions are
    // compared exactly, trailing spaces and colons included. The connection node and its child
    // must bring up different pages.
    const std::vector<std::pair<QTreeWidgetItem*, QString>> groups {
        { tree->topLevelItem(0), QStringLiteral("常规设置 ") }, { tree->topLevelItem(1), QStringLiteral("性能设置") },
        { connection, QStringLiteral("代理标识") }, { connection->child(0), QStringLiteral("代理服务器: ") },
        { tree->topLevelItem(3), QStringLiteral("我的网站默认文件夹: ") }
    };
    for (const auto& [node, caption] : groups) {
        // Choosing a node switches the stacked page before setCurrentItem returns; the group
        // checked is the first QGroupBox found under the page now shown.
        tree->setCurrentItem(node);
        const auto* group = pages->currentWidget()->findChild<QGroupBox*>();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title(), caption);
    }

    auto* agent = Find<QComboBox>(dialog, "cbUserAgent");
    // The order is fixed: later tests pick the anonymous entry by index 1.
    ASSERT_EQ(agent->count(), 3);
    EXPECT_EQ(agent->itemText(0), QStringLiteral("Kestrow"));
    EXPECT_EQ(agent->itemText(1), QStringLiteral("匿名"));
    EXPECT_EQ(agent->itemText(2), QString::fromStdString(BrowserUserAgent()));
    EXPECT_EQ(agent->currentText(), QStringLiteral("Kestrow")) << "no agent stored";
    EXPECT_EQ(Find<QPushButton>(dialog, "btnOK")->text(), QStringLiteral("确定(&O)"));
    // As the default button, OK is the one Enter presses.
    EXPECT_TRUE(Find<QPushButton>(dialog, "btnOK")->isDefault());
    EXPECT_EQ(Find<QPushButton>(dialog, "btnCancel")->text(), QStringLiteral("取消(&C)"));
}

TEST(OptionsDialog, ShowsTheStoredSettings)
{
    test::TempApp world;
    TKSApp& app = world.app();
    // Every value is stored before the dialog is built, because the dialog reads them when it is
    // constructed; each differs from its default so a control left at its default would fail.
    app.Settings().insertPageInfo.Set(false);
    app.Settings().beepOnCompletion.Set(false);
    app.Settings().startMyKestrow.Set(false);
    app.Settings().taskSaveSecs.Set(125);
    app.Settings().parserSpeed.Set(30);
    app.Settings().userAgent.Set("Anonymous");
    app.Settings().useProxy.Set(true);
    app.Settings().proxyAddress.Set("proxy.example.com");
    app.Settings().proxyPort.Set("3128");
    app.Settings().proxyUsername.Set("alice");
    app.Settings().lowSpeedLimit.Set(250);
    app.Settings().transferTimeLimit.Set(0);
    TdlgOptions dialog;
    EXPECT_FALSE(Find<QCheckBox>(dialog, "cbInsertPageInfo")->isChecked());
    // No summary setting was stored, so the box shows the default, which is on.
    EXPECT_TRUE(Find<QCheckBox>(dialog, "cbShowSummary")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(dialog, "cbBeepOnCompletion")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>(dialog, "cbStartMyKestrow")->isChecked());
    EXPECT_EQ(Find<QSpinBox>(dialog, "seTaskSaveSecs")->value(), 125);
    EXPECT_EQ(Find<QSlider>(dialog, "tbParserSpeed")->value(), 30);
    // The stored "Anonymous" is shown as the second entry's text, not as the raw stored word.
    EXPECT_EQ(Find<QComboBox>(dialog, "cbUserAgent")->currentText(), QStringLiteral("匿名"));
    EXPECT_TRUE(Find<QCheckBox>(dialog, "cbUseProxy")->isChecked());
    EXPECT_EQ(Find<QLineEdit>(dialog, "edProxyAddress")->text(), QStringLiteral("proxy.example.com"));
    EXPECT_EQ(Find<QLineEdit>(dialog, "edProxyPort")->text(), QStringLiteral("3128"));
    EXPECT_EQ(Find<QLineEdit>(dialog, "edProxyUsername")->text(), QStringLiteral("alice"));
    EXPECT_EQ(Find<QLineEdit>(dialog, "edMyWebsitesFolder")->text(), QString::fromStdString(app.MyWebsitesFolder()));
    EXPECT_EQ(Find<QSpinBox>(dialog, "seLowSpeedLimit")->value(), 250);
    // 0 is stored on purpose, to show that the lowest value comes through rather than being
    // replaced by a default.
    EXPECT_EQ(Find<QSpinBox>(dialog, "seTransferTimeLimit")->value(), 0) << "0: no limit";
}

// What the user changes, then OK; the setting as the next program start reads it.
struct WriteCase {
    // Passed to SCOPED_TRACE so a failure names its case.
    const char* what;
    // Applied to a freshly built dialog, before OK is clicked.
    std::function<void(TdlgOptions&)> change;
    // Turns the app's reading into a string, so flags, numbers and text share one comparison.
    std::function<std::string(const TKSApp&)> read;
    std::string expected;
};

// Lets flag readings be compared as strings and printed readably in failures.
std::string YesNo(bool on)
{
    return on ? "yes" : "no";
}

TEST(OptionsDialog, OkWritesEveryControlThroughItsSetter)
{
    // Builds a change for one check box. The name is a string literal, so capturing the pointer is
    // enough.
    const auto uncheck
        = [](const char* name) { return [name](TdlgOptions& d) { Find<QCheckBox>(d, name)->setChecked(false); }; };
    // Outside the loop, so its one path serves the folder case while each case still gets its own
    // world.
    const test::TempDir sitesDir;
    const std::string sites = sitesDir.file("sites");
    const std::vector<WriteCase> cases {
        { "page information", uncheck("cbInsertPageInfo"), [](const TKSApp& a) { return YesNo(a.InsertPageInfo()); },
            "no" },
        { "summary on completion", uncheck("cbShowSummary"),
            [](const TKSApp& a) { return YesNo(a.ShowSummaryOnCompletion()); }, "no" },
        { "beep on completion", uncheck("cbBeepOnCompletion"),
            [](const TKSApp& a) { return YesNo(a.BeepOnCompletion()); }, "no" },
        { "start page", uncheck("cbStartMyKestrow"), [](const TKSApp& a) { return YesNo(a.GetStartMyKestrow()); },
            "no" },
        { "save interval", [](TdlgOptions& d) { Find<QSpinBox>(d, "seTaskSaveSecs")->setValue(125); },
            [](const TKSApp& a) { return std::to_string(a.TaskSaveSecs()); }, "125" },
        { "delay in milliseconds", [](TdlgOptions& d) { Find<QSpinBox>(d, "seDownloadDelay")->setValue(1200); },
            [](const TKSApp& a) { return std::to_string(a.DownloadDelayMS()); }, "1200" },
        { "delay in seconds",
            [](TdlgOptions& d) {
                // The unit is switched before the number is set: a switch converts the number
                // shown, so setting 45 first would leave 45 milliseconds to be turned into
                // seconds. In this order 45 seconds is written as 45 × 1000 = 45000.
                Find<QRadioButton>(d, "rbSeconds")->click();
                Find<QSpinBox>(d, "seDownloadDelay")->setValue(45);
            },
            [](const TKSApp& a) { return std::to_string(a.DownloadDelayMS()); }, "45000" },
        { "parser speed", [](TdlgOptions& d) { Find<QSlider>(d, "tbParserSpeed")->setValue(40); },
            [](const TKSApp& a) { return std::to_string(a.ParserSpeed()); }, "40" },
        { "the anonymous agent", [](TdlgOptions& d) { Find<QComboBox>(d, "cbUserAgent")->setCurrentIndex(1); },
            [](const TKSApp& a) { return a.StoredUserAgent() + "|" + a.UserAgent(); }, "Anonymous|" },
        { "an agent of one's own",
            [](TdlgOptions& d) { Find<QComboBox>(d, "cbUserAgent")->setCurrentText(QStringLiteral("MyAgent/1.0")); },
            [](const TKSApp& a) { return a.StoredUserAgent(); }, "MyAgent/1.0" },
        { "the program's agent unchanged", [](TdlgOptions&) {},
            [](const TKSApp& a) { return a.StoredUserAgent() + "|" + a.UserAgent(); },
            "Kestrow|" + KestrowUserAgent() },
        { "use the proxy", [](TdlgOptions& d) { Find<QCheckBox>(d, "cbUseProxy")->setChecked(true); },
            [](const TKSApp& a) { return YesNo(a.UseProxy()); }, "yes" },
        { "proxy address without http://",
            [](TdlgOptions& d) { Type(d, "edProxyAddress", QStringLiteral("http://proxy.example.com")); },
            [](const TKSApp& a) { return a.ProxyAddress(); }, "proxy.example.com" },
        { "proxy address trimmed, then without http://",
            [](TdlgOptions& d) { Type(d, "edProxyAddress", QStringLiteral("  http://proxy.example.com  ")); },
            [](const TKSApp& a) { return a.ProxyAddress(); }, "proxy.example.com" },
        { "another scheme is the user's",
            [](TdlgOptions& d) { Type(d, "edProxyAddress", QStringLiteral("HTTP://proxy")); },
            [](const TKSApp& a) { return a.ProxyAddress(); }, "HTTP://proxy" },
        { "proxy port trimmed", [](TdlgOptions& d) { Type(d, "edProxyPort", QStringLiteral(" 3128 ")); },
            [](const TKSApp& a) { return a.ProxyPort(); }, "3128" },
        { "proxy user", [](TdlgOptions& d) { Type(d, "edProxyUsername", QStringLiteral("alice")); },
            [](const TKSApp& a) { return a.ProxyUsername(); }, "alice" },
        { "proxy password", [](TdlgOptions& d) { Type(d, "edProxyPassword", QStringLiteral("pr0xy")); },
            [](const TKSApp& a) { return a.ProxyPassword(); }, "pr0xy" },
        { "low-speed limit", [](TdlgOptions& d) { Find<QSpinBox>(d, "seLowSpeedLimit")->setValue(4000); },
            [](const TKSApp& a) { return std::to_string(a.LowSpeedLimit()); }, "4000" },
        { "transfer time limit", [](TdlgOptions& d) { Find<QSpinBox>(d, "seTransferTimeLimit")->setValue(600); },
            [](const TKSApp& a) { return std::to_string(a.TransferTimeLimit()); }, "600" },
        { "the limits' defaults unchanged", [](TdlgOptions&) {},
            [](const TKSApp& a) {
                // Both limits joined, so one case checks both defaults.
                return std::to_string(a.LowSpeedLimit()) + "|" + std::to_string(a.TransferTimeLimit());
            },
            "1000|3600" },
        { "sites folder gets its slash",
            [sites](TdlgOptions& d) { Type(d, "edMyWebsitesFolder", QString::fromStdString(sites)); },
            [](const TKSApp& a) { return a.MyWebsitesFolder(); }, sites + "/" },
    };
    // The dialog sits in an inner block so it is destroyed before the world restarts.
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A world per case, so what one case writes never becomes the next case's starting value.
        test::TempApp world;
        {
            TdlgOptions dialog;
            c.change(dialog);
            ClickOK(dialog);
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            // Read from the live application straight after OK, while the dialog still exists.
            EXPECT_EQ(c.read(world.app()), c.expected) << "at once";
        }
        // A restart reads everything back from storage, so a value only kept in memory fails the
        // second check.
        world.Restart();
        EXPECT_EQ(c.read(world.app()), c.expected) << "stored";
    }
}

TEST(OptionsDialog, AnEmptySitesFolderBecomesTheDefault)
{
    test::TempApp world;
    TdlgOptions dialog;
    // An empty folder, set without typing.
    Type(dialog, "edMyWebsitesFolder", QString());
    ClickOK(dialog);
    // Falls back to the home folder plus "My Websites/", slash included.
    EXPECT_EQ(world.app().MyWebsitesFolder(), world.Home() + "My Websites/");
}

TEST(OptionsDialog, CancelAndEscapeWriteNothing)
{
    // Both ways out are run, each in its own world.
    for (const bool escape : { false, true }) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        test::TempApp world;
        // A non-empty old password, set through the setter, whose survival can be checked.
        world.app().SetProxyPassword("old");
        // The store's raw bytes are taken before the dialog opens, so any write that changes the
        // file shows up.
        const std::filesystem::path store = world.settings().StoreFile();
        const std::string before = test::ReadBytes(store);
        const std::string folder = world.app().MyWebsitesFolder();
        TdlgOptions dialog;
        // Shown so the Escape key event reaches a visible dialog.
        dialog.show();
        // Every kind of control is changed: boxes, edits, folder, agent, spin box, delay unit and
        // slider.
        for (const char* box : { "cbInsertPageInfo", "cbShowSummary", "cbBeepOnCompletion", "cbStartMyKestrow" })
            Find<QCheckBox>(dialog, box)->setChecked(false);
        Find<QCheckBox>(dialog, "cbUseProxy")->setChecked(true);
        for (const char* edit : { "edProxyAddress", "edProxyPort", "edProxyUsername", "edProxyPassword" })
            Type(dialog, edit, QStringLiteral("changed"));
        Type(dialog, "edMyWebsitesFolder", QStringLiteral("/elsewhere"));
        Find<QComboBox>(dialog, "cbUserAgent")->setCurrentIndex(1);
        Find<QSpinBox>(dialog, "seTaskSaveSecs")->setValue(5);
        Find<QRadioButton>(dialog, "rbSeconds")->click();
        Find<QSlider>(dialog, "tbParserSpeed")->setValue(0);
        // Escape goes through the dialog's own key handling; Cancel through its button.
        if (escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            Find<QPushButton>(dialog, "btnCancel")->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        // Either way out both rejects and closes the dialog.
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(test::ReadBytes(store), before);
        const TKSApp& app = world.app();
        // The readings are the defaults plus the one password set above: proxy off and unset, no
        // stored agent, a 300-second save interval, a 500 ms delay and a parser speed of 75.
        EXPECT_TRUE(app.InsertPageInfo());
        EXPECT_TRUE(app.BeepOnCompletion());
        EXPECT_FALSE(app.UseProxy());
        EXPECT_EQ(app.ProxyAddress(), "");
        EXPECT_EQ(app.ProxyPassword(), "old");
        EXPECT_EQ(app.MyWebsitesFolder(), folder);
        EXPECT_EQ(app.StoredUserAgent(), "");
        EXPECT_EQ(app.TaskSaveSecs(), 300);
        EXPECT_EQ(app.DownloadDelayMS(), 500);
        EXPECT_EQ(app.ParserSpeed(), 75);
    }
}

// The stored delay, the unit and number the dialog opens with, what a
// switch of unit makes of it, and what OK writes after that switch.
struct DelayCase {
    // The delay as stored, in milliseconds.
    int stored;
    // Object name of the radio button expected checked when the dialog opens.
    const char* openUnit;
    // The number the spin box opens with, in that unit.
    int shown;
    // Radio button to click next, or nullptr to keep the opening unit.
    const char* switchTo;
    // The number after the switch; it equals shown when nothing is switched.
    int switched;
    // Milliseconds stored after OK.
    int written;
};

TEST(OptionsDialog, TheDelayInItsTwoUnits)
{
    // In these cases a stored delay above 30000 opens in seconds and one up to 30000 in
    // milliseconds. 30500 shows 30 because 30.5 goes to its even neighbour; 1500 becomes 2 seconds
    // because 1.5 goes to 2, while 2600 becomes 3. Switching 45 seconds to milliseconds gives
    // 45000, held at the 30000 maximum; 7200000 opens as 7200 seconds, held at 3600, and OK writes
    // 3600 × 1000 = 3600000.
    const std::vector<DelayCase> cases {
        { 45000, "rbSeconds", 45, nullptr, 45, 45000 }, { 1500, "rbMilliseconds", 1500, "rbSeconds", 2, 2000 },
        { 2500, "rbMilliseconds", 2500, "rbSeconds", 2, 2000 }, // a half goes to the even neighbour
        { 2600, "rbMilliseconds", 2600, "rbSeconds", 3, 3000 },
        { 30000, "rbMilliseconds", 30000, nullptr, 30000, 30000 },
        { 30500, "rbSeconds", 30, "rbMilliseconds", 30000, 30000 },
        { 45000, "rbSeconds", 45, "rbMilliseconds", 30000, 30000 }, // milliseconds end at 30000
        { 7200000, "rbSeconds", 3600, nullptr, 3600, 3600000 }, // seconds end at 3600
    };
    for (const DelayCase& c : cases) {
        SCOPED_TRACE(c.stored);
        test::TempApp world;
        // Stored before the dialog is built, which is when the opening unit is chosen.
        world.app().Settings().downloadDelayMS.Set(c.stored);
        TdlgOptions dialog;
        auto* number = Find<QSpinBox>(dialog, "seDownloadDelay");
        EXPECT_TRUE(Find<QRadioButton>(dialog, c.openUnit)->isChecked());
        EXPECT_EQ(number->value(), c.shown);
        // Clicking converts the number shown, so the check below sees the switched value.
        if (c.switchTo)
            Find<QRadioButton>(dialog, c.switchTo)->click();
        EXPECT_EQ(number->value(), c.switched);
        const bool seconds = Find<QRadioButton>(dialog, "rbSeconds")->isChecked();
        // Range and step follow whichever unit is checked now: 1 to 3600 seconds by 1, or up to
        // 30000 milliseconds by 100.
        EXPECT_EQ(number->maximum(), seconds ? 3600 : 30000);
        EXPECT_EQ(number->singleStep(), seconds ? 1 : 100);
        ClickOK(dialog);
        EXPECT_EQ(world.app().DownloadDelayMS(), c.written);
    }
}

TEST(OptionsDialog, NumbersStayInTheirRanges)
{
    test::TempApp world;
    TdlgOptions dialog;
    // The save interval runs from 5 to 18000 seconds in steps of 10.
    auto* save = Find<QSpinBox>(dialog, "seTaskSaveSecs");
    EXPECT_EQ(save->minimum(), 5);
    EXPECT_EQ(save->maximum(), 18000);
    EXPECT_EQ(save->singleStep(), 10);
    auto* speed = Find<QSlider>(dialog, "tbParserSpeed");
    EXPECT_EQ(speed->maximum(), 100);
    EXPECT_EQ(speed->tickInterval(), 10);
    // Below the minimum: the spin box holds it at 5.
    save->setValue(1);
    // Above the maximum: the slider holds it at 100.
    speed->setValue(500);
    ClickOK(dialog);
    // OK writes the held values, not the ones asked for.
    EXPECT_EQ(world.app().TaskSaveSecs(), 5);
    EXPECT_EQ(world.app().ParserSpeed(), 100);
}

TEST(OptionsDialog, TheProxyEditsFollowTheProxyBox)
{
    test::TempApp world;
    TdlgOptions dialog;
    // No proxy is stored in a new world, so the box opens unchecked.
    auto* useProxy = Find<QCheckBox>(dialog, "cbUseProxy");
    const char* edits[] = { "edProxyAddress", "edProxyPort", "edProxyUsername", "edProxyPassword" };
    // While the box is unchecked all four edits are disabled, the password edit included.
    for (const char* edit : edits)
        EXPECT_FALSE(Find<QLineEdit>(dialog, edit)->isEnabled()) << edit;
    // setChecked emits toggled at once, so the edits are enabled before the next check.
    useProxy->setChecked(true);
    for (const char* edit : edits)
        EXPECT_TRUE(Find<QLineEdit>(dialog, edit)->isEnabled()) << edit;
}

TEST(OptionsDialog, ThePasswordIsNeverShownInClearAndKeptPrivately)
{
    test::TempApp world;
    // The proxy is stored as on, so the password edit is enabled and can take keys.
    world.app().Settings().useProxy.Set(true);
    world.app().SetProxyPassword("s3cret-old");
    TdlgOptions dialog;
    dialog.show();
    auto* password = Find<QLineEdit>(dialog, "edProxyPassword");
    // In password mode displayText holds masking characters only; text itself is not checked here.
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(password->displayText().contains(QStringLiteral("s3cret")));
    // In password mode copy does nothing, so the clipboard must not hold the old password
    // afterwards.
    password->selectAll();
    password->copy();
    EXPECT_FALSE(QApplication::clipboard()->text().contains(QStringLiteral("s3cret"))) << "nothing copied out";
    // Every edit and every label is searched, so the secret cannot show anywhere else in the
    // dialog.
    for (const QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        EXPECT_FALSE(edit->displayText().contains(QStringLiteral("s3cret"))) << edit->objectName().toStdString();
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(QStringLiteral("s3cret")));

    auto* tree = Find<QTreeWidget>(dialog, "tvPages");
    // The proxy page is brought up so the password edit can take the typed key.
    tree->setCurrentItem(tree->topLevelItem(2)->child(0));
    // A real key event: the typed character must be masked like the rest.
    QTest::keyClicks(password, QStringLiteral("x"));
    EXPECT_FALSE(password->displayText().contains(QStringLiteral("x")));
    // Replaces whatever the edit holds, the typed character included.
    password->setText(QStringLiteral("n3w-secret"));
    ClickOK(dialog);
    EXPECT_EQ(world.app().ProxyPassword(), "n3w-secret");
    // Without a keychain (as in every test) the password lives in the
    // settings file, which only its owner may read; with one, the file
    // holds none.
    const std::string store = world.settings().StoreFile().string();
    // The check holds whether or not a keychain is in use: the store is owner-only either way.
    EXPECT_TRUE(IsOwnerOnly(store));
    // Which place the program chose is read back rather than assumed, so the expectation follows
    // it.
    const bool inKeychain = ReadSetting(kSettingsKey, "Proxy Password In Keychain", false);
    EXPECT_EQ(ReadSetting(kSettingsKey, "Proxy Password", std::string()), inKeychain ? "" : "n3w-secret");
    // After a restart the password still comes back from wherever it was put.
    world.Restart();
    EXPECT_EQ(world.app().ProxyPassword(), "n3w-secret");
}

TEST(OptionsDialog, TheFoldersPageFocusesTheFolder)
{
    test::TempApp world;
    TdlgOptions dialog;
    // Shown, because the focus widget only changes for a visible dialog.
    dialog.show();
    auto* tree = Find<QTreeWidget>(dialog, "tvPages");
    // Choosing the folders node moves focus to its folder edit at once.
    tree->setCurrentItem(tree->topLevelItem(3));
    EXPECT_EQ(dialog.focusWidget(), Find<QLineEdit>(dialog, "edMyWebsitesFolder"));
}

TEST(OptionsDialog, TheWindowsCommandOpensIt)
{
    test::TempApp world;
    TFormKestrow window;
    // The same action the window's menu triggers.
    QAction* options = window.Actions().actOptions;
    EXPECT_TRUE(options->isVisible());
    // The handler queued here is used for the modal the action opens; it rejects that modal so the
    // call returns.
    test::DialogAnswers answers;
    bool opened = false;
    answers.Then([&opened](QWidget* modal) {
        // Records whether the modal shown was the options dialog and not some other dialog.
        opened = qobject_cast<TdlgOptions*>(modal) != nullptr;
        test::RejectDialog(modal);
    });
    // trigger runs the action's handler, the modal included, before it returns.
    options->trigger();
    EXPECT_TRUE(opened);
    // None left means the one queued answer was used, so exactly one modal appeared.
    EXPECT_EQ(answers.Remaining(), 0);
}

} // namespace
} // namespace ks
