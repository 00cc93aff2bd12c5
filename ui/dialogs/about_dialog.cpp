#include "ui/dialogs/about_dialog.h"

#include <QDialogButtonBox>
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
    setWindowTitle(QStringLiteral("关于"));
    auto* pages = new QTabWidget(this);
    auto* page = new QWidget(pages);
    auto* pageLayout = new QVBoxLayout(page);

    auto* product = new QLabel(QStringLiteral("Kestrow"), page);
    QFont large = product->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 2.0);
    product->setFont(large);
    pageLayout->addWidget(product);
    pageLayout->addWidget(new QLabel(QStringLiteral("版本:") + QStringLiteral(" ") + version, page));

    // The delivered logo; without it the page simply shows none.
    const QString logoFile = mediaFolder + QStringLiteral("kslogo.gif");
    if (QFileInfo::exists(logoFile)) {
        auto* logo = new QLabel(page);
        logo->setPixmap(QPixmap(logoFile));
        logo->setObjectName(QStringLiteral("logo"));
        pageLayout->addWidget(logo);
        m_hasLogo = true;
    }
    pageLayout->addWidget(new QLabel(QStringLiteral("Kestrow 是一个离线浏览器：整个网站或其中的部分下载到本地磁盘，"
                                                    "以便离线浏览、复制或导出。"),
        page));
    pageLayout->addStretch(1);
    pages->addTab(page, QStringLiteral("关于"));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(QStringLiteral("关闭"), QDialogButtonBox::RejectRole);
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons);
}

} // namespace ks
