/*
 * Shows the program's settings in a dialog with a tree of pages on the left and a stack of pages
 * on the right, and writes them back on OK. The constructor builds the five pages in stack order.
 * BuildTree then tags each tree node with its page's stack index, so ShowPage can switch pages as
 * the current node changes. ShowSettings copies the application's settings into the widgets, and
 * accept copies them back into App().Settings() and a few setters. On the way back accept converts
 * the delay to milliseconds and the translated anonymous agent to "Anonymous". Cancel writes
 * nothing.
 */
#include "ui/dialogs/options_dialog.h"

#include "content/file_utils.h"
#include "engine/app/app_context.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ks {

namespace {

// Must match the folders page's place in the stack: it is the fifth page added, so index 4.
constexpr int kFoldersPage = 4;
// The millisecond unit stops at 30000 (30 s); a stored delay above that is shown in seconds, up to
// 3600 (one hour).
constexpr int kMaxDelayMilliseconds = 30000;
constexpr int kMaxDelaySeconds = 3600;

const QString kAgentHint = QStringLiteral(
    "Some Web sites serve different pages for different browsing agents (Web Browsers). Use this option to "
    "'trick' the web server into giving you the page you require.");

// Milliseconds to whole seconds, a half going to the even neighbour, so
// that switching units back and forth does not drift upwards.
int WholeSeconds(int milliseconds)
{
    // For example 1500 ms gives 1 and rest 500 with an odd 1, so 2 s; 2500 ms stays 2 s; 2600 ms
    // gives 3 s; 400 ms gives 0 s.
    int seconds = milliseconds / 1000;
    const int rest = milliseconds % 1000;
    if (rest > 500 || (rest == 500 && seconds % 2 != 0))
        ++seconds;
    return seconds;
}

QString FromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

// A page of the stack: its group box filling it, content at the top.
QWidget* PageOf(QGroupBox* group)
{
    // Made without a parent; the stacked widget becomes its parent when the page is added.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(group);
    return page;
}

} // namespace

TdlgOptions::TdlgOptions(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgOptions"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvPages"));
    m_tree->setHeaderHidden(true);
    m_tree->setFixedWidth(150);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pcPages"));
    // The adding order fixes the stack indices 0 to 4 that BuildTree stores in the tree's nodes
    // and ShowPage reads back.
    m_pages->addWidget(BuildGeneralPage());
    m_pages->addWidget(BuildPerformancePage());
    m_pages->addWidget(BuildConnectionPage());
    m_pages->addWidget(BuildProxyPage());
    m_pages->addWidget(BuildFoldersPage());

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("确定(&O)"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(tr("取消(&C)"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TdlgOptions::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TdlgOptions::reject);

    auto* body = new QHBoxLayout;
    body->addWidget(m_tree);
    body->addWidget(m_pages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);

    BuildTree();
    // Runs after BuildConnectionPage created the combo, putting "Kestrow" before the anonymous
    // entry; ShowSettings appends the browser's agent, giving Kestrow, anonymous, browser.
    m_userAgent->insertItem(0, QStringLiteral("Kestrow"));
    setWindowTitle(tr("Kestrow 选项"));
    // setCurrentItem comes after BuildTree connected currentItemChanged, so it also brings the
    // first node's page to the front through ShowPage.
    ShowSettings();
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
}

// --- pages ---

QWidget* TdlgOptions::BuildGeneralPage()
{
    QGroupBox* group = new QGroupBox(tr("常规设置 "), this);
    // Each check box gets its caption translated in the class's context and its object name from
    // the Latin-1 name given.
    auto check = [group](const char* name, const char* caption) {
        auto* box = new QCheckBox(QCoreApplication::translate("ks::TdlgOptions", caption), group);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    m_insertPageInfo
        = check("cbInsertPageInfo", QT_TRANSLATE_NOOP("ks::TdlgOptions", "在每个保存的 Web 页内都插入页面信息"));
    m_showSummary = check("cbShowSummary", QT_TRANSLATE_NOOP("ks::TdlgOptions", "在任务结束时显示汇总"));
    m_beep = check("cbBeepOnCompletion", QT_TRANSLATE_NOOP("ks::TdlgOptions", "任务结束时发声"));
    m_startPage = check("cbStartMyKestrow", QT_TRANSLATE_NOOP("ks::TdlgOptions", "从起始页开始 Kestrow"));
    auto* layout = new QVBoxLayout(group);
    for (QCheckBox* box : { m_insertPageInfo, m_showSummary, m_beep, m_startPage })
        layout->addWidget(box);
    layout->addStretch(1);
    return PageOf(group);
}

QWidget* TdlgOptions::BuildPerformancePage()
{
    QGroupBox* group = new QGroupBox(tr("性能设置"), this);
    m_taskSave = new QSpinBox(group);
    m_taskSave->setObjectName(QStringLiteral("seTaskSaveSecs"));
    // From 5 seconds to 18000 seconds (5 hours), in steps of 10.
    m_taskSave->setRange(5, 18000);
    m_taskSave->setSingleStep(10);

    m_delay = new QSpinBox(group);
    m_delay->setObjectName(QStringLiteral("seDownloadDelay"));
    // Starts in the millisecond range; the unit buttons change range and step from then on.
    m_delay->setRange(0, kMaxDelayMilliseconds);
    m_delay->setSingleStep(100);
    m_milliseconds = new QRadioButton(tr("毫秒"), group);
    m_milliseconds->setObjectName(QStringLiteral("rbMilliseconds"));
    m_seconds = new QRadioButton(tr("秒"), group);
    m_seconds->setObjectName(QStringLiteral("rbSeconds"));
    // The number is converted when the unit changes; only the newly chosen
    // button converts, so a click on the chosen one changes nothing.
    connect(m_milliseconds, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            DelayInMilliseconds();
    });
    connect(m_seconds, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            DelayInSeconds();
    });

    m_parserSpeed = new QSlider(Qt::Horizontal, group);
    m_parserSpeed->setObjectName(QStringLiteral("tbParserSpeed"));
    // A 0 to 100 scale with a tick and a page step every 10.
    m_parserSpeed->setRange(0, 100);
    m_parserSpeed->setTickInterval(10);
    m_parserSpeed->setTickPosition(QSlider::TicksBelow);
    m_parserSpeed->setPageStep(10);

    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(tr("保存任务每:"), group), 0, 0);
    grid->addWidget(m_taskSave, 0, 1);
    grid->addWidget(new QLabel(tr("秒"), group), 0, 2);
    grid->addWidget(new QLabel(tr("下载之间的延迟:"), group), 1, 0);
    grid->addWidget(m_delay, 1, 1);
    auto* units = new QHBoxLayout;
    units->addWidget(m_milliseconds);
    units->addWidget(m_seconds);
    units->addStretch(1);
    grid->addLayout(units, 1, 2);
    grid->addWidget(new QLabel(tr("分析速度:"), group), 2, 0);
    grid->addWidget(m_parserSpeed, 2, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    return PageOf(group);
}

QWidget* TdlgOptions::BuildConnectionPage()
{
    QGroupBox* group = new QGroupBox(tr("代理标识"), this);
    m_userAgent = new QComboBox(group);
    m_userAgent->setObjectName(QStringLiteral("cbUserAgent"));
    m_userAgent->setEditable(true);
    m_userAgent->setInsertPolicy(QComboBox::NoInsert);
    m_userAgent->setToolTip(kAgentHint);
    // The anonymous entry shows translated; ShowSettings and accept map it to and from the stored
    // word "Anonymous".
    m_userAgent->addItem(QCoreApplication::translate("ks::TdlgOptions", kAnonymousAgent));
    // Long agent strings must not widen the dialog.
    m_userAgent->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_userAgent->setMinimumContentsLength(30);
    auto* label = new QLabel(tr("缩进 Kestrow 当:"), group);
    label->setToolTip(kAgentHint);
    label->setBuddy(m_userAgent);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(label);
    layout->addWidget(m_userAgent);
    layout->addLayout(BuildTransferLimits(group));
    layout->addStretch(1);
    return PageOf(group);
}

// A server must not decide how long a transfer takes: one that drips its
// body is ended by the low-speed limit, any other by the time limit.
QGridLayout* TdlgOptions::BuildTransferLimits(QWidget* group)
{
    m_lowSpeedLimit = new QSpinBox(group);
    m_lowSpeedLimit->setObjectName(QStringLiteral("seLowSpeedLimit"));
    // From 0 to 100,000,000 bytes per second, in steps of 500.
    m_lowSpeedLimit->setRange(0, 100 * 1000 * 1000);
    m_lowSpeedLimit->setSingleStep(500);
    m_lowSpeedLimit->setToolTip(tr("传输速度持续低于此值达到空闲超时的时长时, 结束该传输 (0: 仅在完全没有数据时结束)"));
    m_transferTimeLimit = new QSpinBox(group);
    m_transferTimeLimit->setObjectName(QStringLiteral("seTransferTimeLimit"));
    // From 0 to 604800 seconds, which is seven days, in steps of 600 (ten minutes).
    m_transferTimeLimit->setRange(0, 7 * 24 * 3600);
    m_transferTimeLimit->setSingleStep(600);
    m_transferTimeLimit->setToolTip(tr("一次传输最多可用的时间 (0: 不限)"));
    auto* grid = new QGridLayout;
    // Each row's label is the spin box's buddy, so the label's mnemonic moves focus to that box.
    const auto row = [&](int at, const QString& caption, QSpinBox* box, const QString& unit) {
        auto* label = new QLabel(caption, group);
        label->setBuddy(box);
        grid->addWidget(label, at, 0);
        grid->addWidget(box, at, 1);
        grid->addWidget(new QLabel(unit, group), at, 2);
    };
    row(0, tr("低速限制:"), m_lowSpeedLimit, tr("字节/秒"));
    row(1, tr("传输时间上限:"), m_transferTimeLimit, tr("秒"));
    grid->setColumnStretch(2, 1);
    return grid;
}

QWidget* TdlgOptions::BuildProxyPage()
{
    QGroupBox* group = new QGroupBox(tr("代理服务器: "), this);
    m_useProxy = new QCheckBox(tr("使用代理服务器连接互联网"), group);
    m_useProxy->setObjectName(QStringLiteral("cbUseProxy"));
    connect(m_useProxy, &QCheckBox::toggled, this, &TdlgOptions::EnableProxyEdits);
    // The names' order fixes the edits' roles by index: 0 address, 1 port, 2 user name, 3
    // password, as used below and in ShowSettings and accept.
    constexpr std::array<const char*, 4> kNames { "edProxyAddress", "edProxyPort", "edProxyUsername",
        "edProxyPassword" };
    for (std::size_t i = 0; i < m_proxyEdits.size(); ++i) {
        m_proxyEdits[i] = new QLineEdit(group);
        m_proxyEdits[i]->setObjectName(QString::fromLatin1(kNames[i]));
    }
    QLineEdit* password = m_proxyEdits[3];
    // Typed characters show as "*"; a password edit lets nothing be copied
    // out of it.
    password->setEchoMode(QLineEdit::Password);
    password->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));

    // One form, so that the server's and the login's edits line up.
    auto* form = new QFormLayout(group);
    form->addRow(m_useProxy);
    form->addRow(tr("地址:"), m_proxyEdits[0]);
    form->addRow(tr("端口："), m_proxyEdits[1]);
    form->addRow(new QLabel(tr("认证 (如果代理服务器需要密码):"), group));
    form->addRow(tr("用户名:"), m_proxyEdits[2]);
    form->addRow(tr("口令："), password);
    return PageOf(group);
}

QWidget* TdlgOptions::BuildFoldersPage()
{
    QGroupBox* group = new QGroupBox(tr("我的网站默认文件夹: "), this);
    m_folder = new QLineEdit(group);
    m_folder->setObjectName(QStringLiteral("edMyWebsitesFolder"));
    auto* browse = new QToolButton(group);
    browse->setObjectName(QStringLiteral("btnBrowseFolder"));
    browse->setText(QStringLiteral("..."));
    connect(browse, &QToolButton::clicked, this, &TdlgOptions::BrowseFolder);
    auto* row = new QHBoxLayout;
    row->addWidget(m_folder, 1);
    row->addWidget(browse);
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(new QLabel(tr("为你的个人内部网站指定一个默认文件夹"), group));
    layout->addLayout(row);
    layout->addStretch(1);
    return PageOf(group);
}

// Each node's page is its place in the fully expanded tree.
void TdlgOptions::BuildTree()
{
    auto node = [](const char* caption, int page) {
        auto* item = new QTreeWidgetItem(QStringList { QCoreApplication::translate("ks::TdlgOptions", caption) });
        // The page index is kept in the item's user-role data for ShowPage to read.
        item->setData(0, Qt::UserRole, page);
        return item;
    };
    m_tree->addTopLevelItem(node(QT_TRANSLATE_NOOP("ks::TdlgOptions", "常规设置"), 0));
    m_tree->addTopLevelItem(node(QT_TRANSLATE_NOOP("ks::TdlgOptions", "性能"), 1));
    QTreeWidgetItem* connection = node(QT_TRANSLATE_NOOP("ks::TdlgOptions", "连接"), 2);
    m_tree->addTopLevelItem(connection);
    connection->addChild(node(QT_TRANSLATE_NOOP("ks::TdlgOptions", "代理服务器"), 3));
    m_tree->addTopLevelItem(node(QT_TRANSLATE_NOOP("ks::TdlgOptions", "默认文件夹"), kFoldersPage));
    m_tree->expandAll();
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &TdlgOptions::ShowPage);
}

// --- the settings in, the settings out ---

void TdlgOptions::ShowSettings()
{
    const TKSApp& app = App();
    m_beep->setChecked(app.BeepOnCompletion());
    m_showSummary->setChecked(app.ShowSummaryOnCompletion());
    m_insertPageInfo->setChecked(app.InsertPageInfo());
    m_startPage->setChecked(app.GetStartMyKestrow());
    m_folder->setText(FromStd(app.MyWebsitesFolder()));

    m_useProxy->setChecked(app.UseProxy());
    // setChecked emits toggled only when the state changes, so the edits are enabled or disabled
    // here by hand for an unchanged box.
    EnableProxyEdits();
    m_proxyEdits[0]->setText(FromStd(app.ProxyAddress()));
    m_proxyEdits[1]->setText(FromStd(app.ProxyPort()));
    m_proxyEdits[2]->setText(FromStd(app.ProxyUsername()));
    m_proxyEdits[3]->setText(FromStd(app.ProxyPassword()));

    m_userAgent->addItem(FromStd(BrowserUserAgent()));
    const std::string agent = app.StoredUserAgent();
    // An empty stored agent shows as "Kestrow", and the stored word "Anonymous" shows as the
    // translated anonymous entry; any other text is shown as it is, even when it is not in the
    // list.
    if (agent.empty())
        m_userAgent->setCurrentText(QStringLiteral("Kestrow"));
    else if (agent == "Anonymous")
        m_userAgent->setCurrentText(QCoreApplication::translate("ks::TdlgOptions", kAnonymousAgent));
    else
        m_userAgent->setCurrentText(FromStd(agent));

    m_taskSave->setValue(app.TaskSaveSecs());
    m_lowSpeedLimit->setValue(app.LowSpeedLimit());
    m_transferTimeLimit->setValue(app.TransferTimeLimit());
    m_parserSpeed->setValue(app.ParserSpeed());
    const int delay = app.DownloadDelayMS();
    // The unit is checked before the value is set: the toggled handler sets the matching range and
    // step first. For example a stored 45000 ms checks seconds, gets the 0 to 3600 range, then
    // shows 45.
    if (delay <= kMaxDelayMilliseconds) {
        m_milliseconds->setChecked(true);
        m_delay->setValue(delay);
    } else {
        m_seconds->setChecked(true);
        m_delay->setValue(WholeSeconds(delay));
    }
}

void TdlgOptions::accept()
{
    TKSApp& app = App();
    app.Settings().startMyKestrow.Set(m_startPage->isChecked());
    app.SetMyWebsitesFolder(m_folder->text().toStdString());
    app.Settings().beepOnCompletion.Set(m_beep->isChecked());
    app.Settings().showSummaryOnCompletion.Set(m_showSummary->isChecked());
    app.Settings().insertPageInfo.Set(m_insertPageInfo->isChecked());
    app.Settings().useProxy.Set(m_useProxy->isChecked());
    // The proxy is a host: a scheme typed in front of it is not part of it.
    QString address = m_proxyEdits[0]->text().trimmed();
    if (address.startsWith(QStringLiteral("http://")))
        address.remove(0, 7);
    app.Settings().proxyAddress.Set(address.toStdString());
    app.Settings().proxyPort.Set(m_proxyEdits[1]->text().trimmed().toStdString());
    app.Settings().proxyUsername.Set(m_proxyEdits[2]->text().toStdString());
    app.SetProxyPassword(m_proxyEdits[3]->text().toStdString());
    const QString agent = m_userAgent->currentText();
    // The translated anonymous caption goes back to "Anonymous", so the stored value does not
    // depend on the language shown.
    app.Settings().userAgent.Set(agent == QCoreApplication::translate("ks::TdlgOptions", kAnonymousAgent)
            ? std::string("Anonymous")
            : agent.toStdString());
    app.Settings().taskSaveSecs.Set(m_taskSave->value());
    app.Settings().lowSpeedLimit.Set(m_lowSpeedLimit->value());
    app.Settings().transferTimeLimit.Set(m_transferTimeLimit->value());
    app.Settings().parserSpeed.Set(m_parserSpeed->value());
    // A delay shown in seconds is stored times 1000, for example 45 s as 45000 ms.
    app.Settings().downloadDelayMS.Set(m_seconds->isChecked() ? m_delay->value() * 1000 : m_delay->value());
    QDialog::accept();
}

// --- reactions ---

void TdlgOptions::ShowPage()
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return;
    // The node's stored page index is used directly as the stack index.
    const int page = item->data(0, Qt::UserRole).toInt();
    m_pages->setCurrentIndex(page);
    if (page == kFoldersPage)
        m_folder->setFocus();
}

// Disabled edits are drawn grey by the style.
void TdlgOptions::EnableProxyEdits()
{
    // Each of the four proxy edits follows the check box's state.
    for (QLineEdit* edit : m_proxyEdits)
        edit->setEnabled(m_useProxy->isChecked());
}

void TdlgOptions::DelayInMilliseconds()
{
    // The value is still in seconds here, for example 2 s becomes 2000 ms.
    const int seconds = m_delay->value();
    m_delay->setRange(0, kMaxDelayMilliseconds);
    m_delay->setSingleStep(100);
    m_delay->setValue(seconds * 1000);
}

void TdlgOptions::DelayInSeconds()
{
    // The seconds are computed before the range narrows, since a range of 0 to 3600 would clamp a
    // millisecond value such as 5000 to 3600 before conversion.
    const int seconds = WholeSeconds(m_delay->value());
    m_delay->setRange(0, kMaxDelaySeconds);
    m_delay->setSingleStep(1);
    m_delay->setValue(seconds);
}

void TdlgOptions::BrowseFolder()
{
    // The folder dialog starts at the folder typed in the edit; an empty result means it was
    // cancelled and leaves the text unchanged.
    const QString folder = QFileDialog::getExistingDirectory(this, tr("浏览文件夹"), m_folder->text());
    if (!folder.isEmpty())
        m_folder->setText(FromStd(IncludeTrailingSlash(folder.toStdString())));
}

} // namespace ks
