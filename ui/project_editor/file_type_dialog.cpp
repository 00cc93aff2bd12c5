// The file-type group dialog of the project editor.
#include "ui/project_editor/file_type_dialog.h"

#include "content/file_types.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace ks {

TdlgEditFileType::TdlgEditFileType(const QString& fileTypesPath, QWidget* parent)
    : QDialog(parent)
    , m_path(fileTypesPath)
{
    // The new-group caption is the default title. Only SetGroup switches to the edit caption, so a
    // dialog that is never given a group keeps this title.
    setWindowTitle(QCoreApplication::translate("ks::TdlgEditFileType", kNewCaption));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edtFileType"));
    m_extensions = new QLineEdit(this);
    m_extensions->setObjectName(QStringLiteral("edtExtensions"));
    m_extensions->setMinimumWidth(320);
    form->addRow(tr("文件类型:"), m_name);
    form->addRow(tr("文件扩展名:"), m_extensions);
    layout->addLayout(form);
    layout->addWidget(new QLabel(tr("(输入一个或更多文件扩展名，用分号分隔)"), this));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("确定(&O)"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    // Because OK is the default button, Enter in either line edit runs accept and tries the write.
    ok->setDefault(true);
    buttons->addButton(tr("取消(&C)"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    // Accepted goes to the overridden accept rather than straight to QDialog, so the write happens
    // before the dialog can close.
    connect(buttons, &QDialogButtonBox::accepted, this, &TdlgEditFileType::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TdlgEditFileType::reject);
    layout->addWidget(buttons);
}

void TdlgEditFileType::SetGroup(const QString& name, const QString& extensions)
{
    // The title changes to the edit caption, and both fields are prefilled. SetGroup has to run
    // before exec, or the user sees an empty new-group form.
    setWindowTitle(QCoreApplication::translate("ks::TdlgEditFileType", kEditCaption));
    m_name->setText(name);
    m_extensions->setText(extensions);
}

void TdlgEditFileType::accept()
{
    // The path and both fields are passed as std::string. On a false result the warning reuses the
    // current window title, whether the new or the edit caption. The early return keeps the dialog
    // open with the typed text intact, so the user can correct it and press OK again.
    if (!SaveFileTypeGroup(m_path.toStdString(), m_name->text().toStdString(), m_extensions->text().toStdString())) {
        QMessageBox::warning(this, windowTitle(), QCoreApplication::translate("ks::TdlgEditFileType", kRefusedText));
        return;
    }
    // The dialog closes as Accepted only after a successful write. Callers test for Accepted
    // before they reload the file-type lists.
    QDialog::accept();
}

} // namespace ks
