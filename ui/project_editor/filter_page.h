// ui/project_editor/filter_page.h — one of the editor's two filter pages
// ("包含过滤器", "排除过滤器"): a list of entries, each a four-character tag
// that says which links it applies to followed by the filter text.
//
//   TFilterPage include(TFilterPage::Include);
//   include.SetEntries({"[AL]news"});
//   include.Edit()->setText("img?");  include.Add();    // appended, selected
//   include.Entries() == {"[AL]news", "[AL]img?"}
//
// Adding, replacing and removing are rule changes.
#pragma once

#include <QStringList>
#include <QWidget>

#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace ks {

class TFilterPage : public QWidget {
    Q_OBJECT

public:
    enum TKind { Include, Exclude };

    explicit TFilterPage(TKind kind, QWidget* parent = nullptr);

    void SetEntries(const QStringList& entries);
    QStringList Entries() const;

    // The buttons' actions.
    void Add();
    void Replace();
    void Remove();

    QLineEdit* Edit() const { return m_edit; }
    QListWidget* List() const { return m_list; }
    // Chooses the tag the next entry gets ("[AL]", "[PL]", "[ML]", "[LT]").
    void ChooseTag(const QString& tag);
    QString GroupTitle() const { return m_title; }

signals:
    void ruleChanged();

private:
    QString ChosenTag() const;
    void ShowSelected();
    void EnableButtons();

    QString m_title;
    QLineEdit* m_edit = nullptr;
    std::vector<std::pair<QString, QRadioButton*>> m_tags;
    QListWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_replace = nullptr;
    QPushButton* m_remove = nullptr;
};

} // namespace ks
