/*
 * Builds the About dialog: one tab holding the enlarged product name, the version, the logo when
 * its file exists and a wrapped description, plus a Close button. The widgets are created without
 * text. RetranslateUi fills every translated text at construction and again on each
 * LanguageChange.
 */
#include "ui/dialogs/about_dialog.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ks {

TdlgAbout::TdlgAbout(const QString& version, const QString& mediaFolder, QWidget* parent)
    : QDialog(parent)
{
    m_pages = new QTabWidget(this);
    auto* pages = m_pages;
    auto* page = new QWidget(pages);
    auto* pageLayout = new QVBoxLayout(page);

    auto* product = new QLabel(QStringLiteral("Kestrow"), page);
    QFont large = product->font();
    large.setBold(true);
    // Twice the label's own point size, in the same family and now bold.
    large.setPointSizeF(large.pointSizeF() * 2.0);
    product->setFont(large);
    pageLayout->addWidget(product);
    m_version = new QLabel(page);
    pageLayout->addWidget(m_version);

    // The delivered logo; without it the page simply shows none.
    const QString logoFile = mediaFolder + QStringLiteral("kslogo.gif");
    if (QFileInfo::exists(logoFile)) {
        auto* logo = new QLabel(page);
        // HasLogo reports whether this branch ran.
        logo->setPixmap(QPixmap(logoFile));
        logo->setObjectName(QStringLiteral("logo"));
        pageLayout->addWidget(logo);
        m_hasLogo = true;
    }
    m_description = new QLabel(page);
    m_description->setWordWrap(true);
    pageLayout->addWidget(m_description);
    pageLayout->addStretch(1);
    // This is the only tab, and RetranslateUi names it by its index, 0.
    pages->addTab(page, QString());

    auto* buttons = new QDialogButtonBox(this);
    // The reject role ties the button to rejected(), so it closes the dialog the way Escape does.
    m_close = buttons->addButton(QString(), QDialogButtonBox::RejectRole);
    m_close->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons);
    // The version is stored before RetranslateUi so that the version line can be rebuilt from it
    // on every change of language.
    m_versionNumber = version;
    RetranslateUi();
}

void TdlgAbout::RetranslateUi()
{
    setWindowTitle(tr("关于"));
    m_version->setText(tr("版本:") + QStringLiteral(" ") + m_versionNumber);
    m_description->setText(tr("Kestrow 是一个离线浏览器：整个网站或其中的部分下载到本地磁盘，"
                              "以便离线浏览、复制或导出。"));
    m_pages->setTabText(0, tr("关于"));
    m_close->setText(tr("关闭"));
}

void TdlgAbout::changeEvent(QEvent* event)
{
    // The base class handles the event first; LanguageChange arrives when a translator is
    // installed or removed.
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RetranslateUi();
}

} // namespace ks
