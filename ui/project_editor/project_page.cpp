// The project editor's first page.
#include "ui/project_editor/project_page.h"

#include "ui/common/key_filter.h"
#include "ui/common/name_cleaning.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ks {

namespace {

// title must already be marked with QT_TRANSLATE_NOOP under "ks::TProjectPage" at the call site.
// It is translated here in that same context.
QGroupBox* Group(const char* title, QWidget* parent)
{
    return new QGroupBox(QCoreApplication::translate("ks::TProjectPage", title), parent);
}

// Returns the widget it was given, so a widget can be created, named and assigned in one
// expression.
template <class Widget> Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TProjectPage::TProjectPage(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* top = new QFormLayout;
    name = Named(new QLineEdit(this), "edtName");
    // The key filter refuses only typed characters. Pasted text still gets through and has to be
    // cleaned when it is read.
    InstallKeyFilter(name, IsRefusedFileNameChar);
    category = Named(new QComboBox(this), "cbCategory");
    category->setEditable(true);
    // Text typed into the folder combo is not added to its list of choices.
    category->setInsertPolicy(QComboBox::NoInsert);
    // The filter sits on the combo's inner line edit, which is where key presses arrive.
    InstallKeyFilter(category->lineEdit(), IsRefusedCategoryChar);
    top->addRow(tr("方案名:"), name);
    top->addRow(tr("方案文件夹:"), category);
    layout->addLayout(top);

    QGroupBox* links = Group(QT_TRANSLATE_NOOP("ks::TProjectPage", "开始链接: "), this);
    auto* linksLayout = new QVBoxLayout(links);
    auto* hint = new QLabel(tr("输入由 http:// 或 https:// 开头的一个或多个链接"), links);
    hint->setWordWrap(true);
    linksLayout->addWidget(hint);
    startLinks = Named(new QPlainTextEdit(links), "memURLs");
    startLinks->setLineWrapMode(QPlainTextEdit::NoWrap);
    startLinks->setMinimumHeight(72);
    linksLayout->addWidget(startLinks, 1);
    needsPassword = Named(new QCheckBox(tr("站点需要密码"), links), "cbPassword");
    auto* login = new QHBoxLayout;
    login->addWidget(needsPassword);
    userLabel = new QLabel(tr("帐号:"), links);
    user = Named(new QLineEdit(links), "edtUser");
    passwordLabel = new QLabel(tr("口令:"), links);
    password = Named(new QLineEdit(links), "edtPassword");
    password->setEchoMode(QLineEdit::Password);
    for (QWidget* w : std::initializer_list<QWidget*> { userLabel, user, passwordLabel, password })
        login->addWidget(w);
    linksLayout->addLayout(login);
    auto* session = new QHBoxLayout;
    sessionLabel = Named(new QLabel(links), "lblSession");
    sessionLabel->setWordWrap(true);
    clearSession = Named(new QPushButton(tr("清除会话"), links), "btnClearSession");
    session->addWidget(sessionLabel, 1);
    session->addWidget(clearSession);
    linksLayout->addLayout(session);
    layout->addWidget(links, 1);

    QGroupBox* save = Group(QT_TRANSLATE_NOOP("ks::TProjectPage", "保存到文件夹: "), this);
    auto* saveLayout = new QVBoxLayout(save);
    auto* folderRow = new QHBoxLayout;
    destination = Named(new QLineEdit(save), "edtFolder");
    destination->setToolTip(tr("输入将要保存的文件路径全称"));
    InstallKeyFilter(destination, IsRefusedFolderChar);
    browse = Named(new QToolButton(save), "btnBrowse");
    browse->setText(QStringLiteral("..."));
    browse->setToolTip(tr("选择一个文件夹"));
    folderRow->addWidget(destination, 1);
    folderRow->addWidget(browse);
    saveLayout->addLayout(folderRow);
    saveFullPath = Named(new QCheckBox(tr("保存完整路径"), save), "cbSaveFullPath");
    // "保存完整路径" is on by default.
    saveFullPath->setChecked(true);
    saveLayout->addWidget(saveFullPath);
    layout->addWidget(save);

    connect(browse, &QToolButton::clicked, this, &TProjectPage::BrowseFolder);
    // textEdited fires only for typing. The dialog's own setText calls therefore never raise
    // destinationTyped.
    connect(destination, &QLineEdit::textEdited, this, [this] { emit destinationTyped(); });
    connect(needsPassword, &QCheckBox::toggled, this, &TProjectPage::ShowLogin);
    // needsPassword starts unchecked and toggled fires only on change, so the login edits are
    // hidden explicitly here.
    ShowLogin(false);
    ShowSession(false);
}

void TProjectPage::ShowLogin(bool on)
{
    // Each login edit is both hidden and disabled, so a hidden edit cannot take focus or input.
    for (QWidget* w : std::initializer_list<QWidget*> { userLabel, user, passwordLabel, password }) {
        w->setVisible(on);
        w->setEnabled(on);
    }
}

// The button stays visible but becomes disabled once the session is marked cleared. The label then
// says the session goes on save.
void TProjectPage::ShowSession(bool carries, bool cleared)
{
    sessionLabel->setText(cleared ? tr("保存方案时清除登录会话")
                                  : tr("这个方案带有登录会话 (浏览器标签页或 Cookie 文件的 Cookie): 不下载注销链接"));
    sessionLabel->setVisible(carries);
    clearSession->setVisible(carries);
    clearSession->setEnabled(carries && !cleared);
}

void TProjectPage::BrowseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("浏览文件夹"), destination->text());
    // An empty result means the user cancelled, and the destination is left as it was.
    if (folder.isEmpty())
        return;
    // Separators become forward slashes and a trailing slash is added: "C:\Sites" becomes
    // "C:/Sites/".
    destination->setText(QDir::fromNativeSeparators(folder) + QLatin1Char('/'));
    // setText does not raise textEdited, so the folder choice is reported to the dialog here as if
    // it were typed.
    emit destinationTyped();
}

} // namespace ks
