// ui/browser/browser_toolbar.h — TframeBrowserToolbar, the browser's boxes
// on the window's toolbars: the address box (typed addresses kept as a
// recently-used list and offered as completions), the search box with its
// history, and the Go and Search menus read from address.ini and
// search.ini each time they open.
//
//   TframeBrowserToolbar toolbar;
//   webBar->insertWidget(goAction, toolbar.AddressBox());
//   connect(&toolbar, &TframeBrowserToolbar::navigateRequested, frame, …);
#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <QString>

#include <string>
#include <vector>

class QMenu;
class QWidget;

namespace ks {

class TframeBrowserToolbar : public QObject {
    Q_OBJECT
public:
    // browserIni keeps the histories; the menus come from address.ini and
    // search.ini (the user's copies when there are).
    explicit TframeBrowserToolbar(std::string browserIni, QObject* parent = nullptr);
    ~TframeBrowserToolbar() override;

    QComboBox* AddressBox() const { return m_address; }
    QComboBox* SearchBox() const { return m_search; }
    QString AddressText() const;
    void SetAddressText(const QString& text);
    QString SearchText() const;
    void SetSearchText(const QString& text);

    // The menus, rebuilt from their files when they open.
    QMenu* GoMenu() const { return m_goMenu; }
    QMenu* SearchMenu() const { return m_searchMenu; }

    // Enter in the address box or the Go button: the box's text.
    void Go(bool newTab);
    // The default search with the search box's text, kept in the history.
    void Search();
    // An entry of the Go or Search file, expanded and opened.
    void GoTo(const std::string& file, const std::string& section, const std::string& name);
    // The history entry shown in the search box is removed.
    void DeleteSearchEntry(int index);
    QStringList SearchHistory() const;

signals:
    void navigateRequested(const QString& address, bool newTab);
    // The search box's text changed: find and highlight follow whether it is empty.
    void searchTextChanged(const QString& text);
    // The user asks to change a menu's file: its name ("address.ini").
    void customiseRequested(const QString& file);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RebuildMenu(QMenu& menu, const char* file, const std::string& section);
    void RememberAddress(const QString& text);

    std::string m_browserIni;
    // The boxes may go with the window's toolbars before this object.
    QPointer<QComboBox> m_address;
    QPointer<QComboBox> m_search;
    QPointer<QAbstractItemView> m_searchView;
    QMenu* m_goMenu;
    QMenu* m_searchMenu;
    std::vector<std::string> m_addressHistory;
    std::vector<std::string> m_searchHistory;
};

} // namespace ks
