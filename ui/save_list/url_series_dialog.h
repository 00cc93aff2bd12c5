// ui/save_list/url_series_dialog.h — TdlgCreateURLSeries ("创建网址序列"):
// an address with "%x%" where the numbers go, a start, an end and the
// padding; "创建序列" accepts, and Addresses() then holds the series.
//
//   TdlgCreateURLSeries dialog("http://host/p%x%.htm", parent);
//   if (dialog.exec() == QDialog::Accepted) list.AddSeries(dialog.Addresses());
#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ks {

class TdlgCreateURLSeries : public QDialog {
    Q_OBJECT
public:
    explicit TdlgCreateURLSeries(const QString& url, QWidget* parent = nullptr);

    QStringList Addresses() const;

    QLineEdit* edURL = nullptr;
    QLineEdit* edXs = nullptr;
    QLineEdit* edXe = nullptr;
    QComboBox* cbPadding = nullptr; // "无", "10's", "100's", "1000's"
    QPushButton* btnInsertMark = nullptr;
    QPushButton* btnCreate = nullptr;
};

} // namespace ks
