// ui/save_list/save_list_model.h — TSaveListModel: the save list's rows, a
// title and an address each, in the order they were added; an address is
// never listed twice (letter case ignored).
//
//   TSaveListModel model;
//   model.Add("Home", "http://host/");          // true
//   model.Add("Again", "http://HOST/")          // false: listed already
//   model.AddMany({{"", "http://host/p08.htm"}, ...});   // one insertion for all
//
// Columns: 0 "标题" (the title), 1 "网址" (the address). The tip of a row
// is its title, a line break and its address.
#pragma once

#include <QAbstractTableModel>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace ks {

struct TSaveListRow {
    QString title;
    QString address;
};

class TSaveListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // False when the address is empty or listed already.
    bool Add(const QString& title, const QString& address);
    // The rows not listed yet, added in one insertion; how many were added.
    int AddMany(const std::vector<TSaveListRow>& rows);
    // Removes the rows (any order, duplicates allowed).
    void RemoveRows(QList<int> rows);
    // Removes the rows of these addresses (letter case ignored).
    void RemoveAddresses(const QStringList& addresses);
    void Clear();

    bool Contains(const QString& address) const;
    const TSaveListRow& Row(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    QStringList Addresses() const;
    int Count() const { return static_cast<int>(m_rows.size()); }

signals:
    void countChanged(int count);

private:
    static QString Key(const QString& address) { return address.toLower(); }

    std::vector<TSaveListRow> m_rows;
    QSet<QString> m_keys;
};

} // namespace ks
