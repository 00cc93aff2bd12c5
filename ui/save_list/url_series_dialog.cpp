/*
 * Builds the series dialog. The address field starts with the given url and the mark button
 * inserts the mark at the cursor, replacing any selected text. Start and end both begin at "0".
 * Accepting closes the dialog through the button box. Addresses() then reads the fields and hands
 * them to SeriesAddresses, turning the padding choice into a digit count.
 */
#include "ui/save_list/url_series_dialog.h"

#include "ui/save_list/url_series.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ks {

TdlgCreateURLSeries::TdlgCreateURLSeries(const QString& url, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("创建网址序列"));
    edURL = new QLineEdit(url, this);
    edURL->setMinimumWidth(420);
    btnInsertMark = new QPushButton(QString::fromLatin1(kSeriesMark), this);
    btnInsertMark->setToolTip(QStringLiteral("Insert %x% in the URL above where you want the series to appear"));
    // Focus returns to the address field so the user can keep typing right after the inserted
    // mark.
    connect(btnInsertMark, &QPushButton::clicked, this, [this] {
        edURL->insert(QString::fromLatin1(kSeriesMark));
        edURL->setFocus();
    });
    edXs = new QLineEdit(QStringLiteral("0"), this);
    edXe = new QLineEdit(QStringLiteral("0"), this);
    cbPadding = new QComboBox(this);
    cbPadding->addItems({ tr("无"), QStringLiteral("10's"), QStringLiteral("100's"), QStringLiteral("1000's") });

    auto* urlRow = new QHBoxLayout;
    urlRow->addWidget(edURL, 1);
    urlRow->addWidget(btnInsertMark);
    auto* form = new QFormLayout;
    form->addRow(tr("网址:"), urlRow);
    form->addRow(tr("开始:"), edXs);
    form->addRow(tr("结束:"), edXe);
    form->addRow(tr("补零:"), cbPadding);

    auto* buttons = new QDialogButtonBox(this);
    btnCreate = buttons->addButton(tr("创建序列"), QDialogButtonBox::AcceptRole);
    buttons->addButton(tr("取消(&C)"), QDialogButtonBox::RejectRole);
    // Only the accept-role button, btnCreate, makes exec() return Accepted.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QStringList TdlgCreateURLSeries::Addresses() const
{
    // "无" pads nothing; "10's" two digits, "100's" three, "1000's" four.
    const int index = cbPadding->currentIndex();
    // Index 0 gives 0 and index 2 ("100's") gives 3; no selection (-1) also gives 0.
    const int digits = index <= 0 ? 0 : index + 1;
    return SeriesAddresses(edURL->text(), edXs->text(), edXe->text(), digits);
}

} // namespace ks
