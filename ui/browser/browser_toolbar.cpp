/*
 * Builds the browser's address and search boxes and its Go and Search menus, and turns what the
 * user does there into navigateRequested signals. Both histories are read from m_browserIni at
 * construction, capped at kMruCapacity, changed through MruAdd and MruDelete, and put back in the
 * boxes by Show. Show keeps whatever text is being typed. The menus are built again each time they
 * are about to open, and any entry chosen in them goes through GoTo. GoTo fills in the entry's
 * template with the current address and search text.
 */
#include "ui/browser/browser_toolbar.h"

#include "content/profile_file.h"
#include "ui/browser/browser_rules.h"
#include "ui/browser/browser_settings.h"
#include "ui/browser/ini_menu.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>

namespace ks {

namespace {

// Section names in m_browserIni under which the address and search histories are kept.
constexpr const char* kSearchHistory = "MRU_Search";
constexpr const char* kAddressHistory = "MRU_Address";

// NoInsert stops Enter from adding the typed text as an item, so history entries appear only
// through Show. The completer matches anywhere in an entry, ignoring case, so typing "doc" offers
// "MyDocs.htm".
QComboBox* NewBox(const char* name, int width)
{
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(width);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    box->completer()->setFilterMode(Qt::MatchContains);
    box->completer()->setCompletionMode(QCompleter::PopupCompletion);
    return box;
}

// A section holding more values than kMruCapacity is cut to its first kMruCapacity entries.
std::vector<std::string> HistoryOf(const std::string& file, const char* section)
{
    std::vector<std::string> list = TProfileFile(file).SectionValues(section);
    if (list.size() > kMruCapacity)
        list.resize(kMruCapacity);
    return list;
}

// clear() on an editable box also wipes its edit text, so the typed text is saved first and
// restored after the items are added again.
void Show(QComboBox& box, const std::vector<std::string>& list)
{
    const QString text = box.currentText();
    box.clear();
    for (const std::string& item : list)
        box.addItem(QString::fromStdString(item));
    box.setEditText(text);
}

} // namespace

TframeBrowserToolbar::TframeBrowserToolbar(std::string browserIni, QObject* parent)
    : QObject(parent)
    , m_browserIni(std::move(browserIni))
    , m_address(NewBox("addressBox", 240))
    , m_search(NewBox("searchBox", 120))
    , m_goMenu(new QMenu)
    , m_searchMenu(new QMenu)
    , m_addressHistory(HistoryOf(m_browserIni, kAddressHistory))
    , m_searchHistory(HistoryOf(m_browserIni, kSearchHistory))
{
    // Replaces the Expanding policy set by NewBox, so the search box does not take the toolbar's
    // spare width.
    m_search->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    Show(*m_address, m_addressHistory);
    Show(*m_search, m_searchHistory);
    // Adding items selects the first one, so both boxes are set back to empty text rather than
    // showing a history entry.
    m_address->setEditText({});
    m_search->setEditText({});
    connect(m_address->lineEdit(), &QLineEdit::returnPressed, this,
        [this] { Go(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier); });
    connect(m_address, &QComboBox::activated, this, [this] { Go(false); });
    connect(m_search->lineEdit(), &QLineEdit::returnPressed, this, &TframeBrowserToolbar::Search);
    connect(m_search, &QComboBox::editTextChanged, this, &TframeBrowserToolbar::searchTextChanged);
    // The popup's list view is watched for the Delete key. It is held in a QPointer so the
    // destructor can tell whether it still exists.
    m_searchView = m_search->view();
    m_searchView->installEventFilter(this);
    connect(m_goMenu, &QMenu::aboutToShow, this, [this] { RebuildMenu(*m_goMenu, "address.ini", "Go"); });
    connect(m_searchMenu, &QMenu::aboutToShow, this, [this] { RebuildMenu(*m_searchMenu, "search.ini", "Search"); });
}

// The menus have no parent, so they are deleted here. A box is deleted only if it was never placed
// on a toolbar; otherwise the toolbar deletes it and the QPointer becomes null.
TframeBrowserToolbar::~TframeBrowserToolbar()
{
    delete m_goMenu;
    delete m_searchMenu;
    // The boxes live on the window's toolbars once placed there.
    if (m_searchView)
        m_searchView->removeEventFilter(this);
    if (m_address && !m_address->parent())
        delete m_address;
    if (m_search && !m_search->parent())
        delete m_search;
}

QString TframeBrowserToolbar::AddressText() const
{
    return m_address->currentText().trimmed();
}

void TframeBrowserToolbar::SetAddressText(const QString& text)
{
    m_address->setEditText(text);
}

QString TframeBrowserToolbar::SearchText() const
{
    return m_search->currentText();
}

void TframeBrowserToolbar::SetSearchText(const QString& text)
{
    m_search->setEditText(text);
}

// An empty or whitespace-only address does nothing. Otherwise the address is added to the history
// before the signal is emitted.
void TframeBrowserToolbar::Go(bool newTab)
{
    const QString text = AddressText();
    if (text.isEmpty())
        return;
    RememberAddress(text);
    emit navigateRequested(text, newTab);
}

void TframeBrowserToolbar::RememberAddress(const QString& text)
{
    MruAdd(m_browserIni, kAddressHistory, text.toStdString(), 0, m_addressHistory);
    Show(*m_address, m_addressHistory);
}

void TframeBrowserToolbar::Search()
{
    // Whitespace-only text is ignored, but the untrimmed text is what is stored and searched for.
    // The search runs the "Default" entry of the "Default Search" section in search.ini.
    const QString text = SearchText();
    if (text.trimmed().isEmpty())
        return;
    MruAdd(m_browserIni, kSearchHistory, text.toStdString(), 0, m_searchHistory);
    Show(*m_search, m_searchHistory);
    m_search->setEditText(text);
    GoTo(MenuIniPath("search.ini"), "Default Search", "Default");
}

void TframeBrowserToolbar::GoTo(const std::string& file, const std::string& section, const std::string& name)
{
    const std::string value = TProfileFile(file).ReadString(section, name, "");
    const QString address = ExpandTemplate(QString::fromStdString(value), AddressText(), SearchText());
    // When the expanded address is empty, no signal is emitted.
    if (!address.isEmpty())
        emit navigateRequested(address, false);
}

void TframeBrowserToolbar::DeleteSearchEntry(int index)
{
    // An index outside the history is ignored. For example, -1 comes from the view when no row is
    // current.
    if (index < 0 || index >= static_cast<int>(m_searchHistory.size()))
        return;
    MruDelete(m_browserIni, kSearchHistory, m_searchHistory, index);
    Show(*m_search, m_searchHistory);
}

QStringList TframeBrowserToolbar::SearchHistory() const
{
    QStringList list;
    for (const std::string& item : m_searchHistory)
        list.append(QString::fromStdString(item));
    return list;
}

void TframeBrowserToolbar::RebuildMenu(QMenu& menu, const char* name, const std::string& section)
{
    // The menu is a customise item that emits the ini name, then a separator, then the file's
    // entries. Each entry calls GoTo with the section and name it reports. file is captured by
    // value so it remains valid in the lambda after this method returns.
    menu.clear();
    const std::string file = MenuIniPath(name);
    QAction* customise = menu.addAction(tr("自定义..."));
    const QString path = QString::fromLatin1(name);
    connect(customise, &QAction::triggered, this, [this, path] { emit customiseRequested(path); });
    menu.addSeparator();
    FillIniMenu(menu, file, section,
        [this, file](const std::string& chosenSection, const std::string& name) { GoTo(file, chosenSection, name); });
}

// Delete on an entry of the opened search history removes it.
bool TframeBrowserToolbar::eventFilter(QObject* watched, QEvent* event)
{
    // Only Delete pressed in the search popup is handled. It is consumed by returning true, so the
    // view does not act on the key itself.
    if (event->type() == QEvent::KeyPress && watched == m_searchView.data()
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteSearchEntry(m_searchView->currentIndex().row());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ks
