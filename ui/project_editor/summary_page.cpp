// The project editor's summary page.
#include "ui/project_editor/summary_page.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace ks {

namespace {

// Shows the one text it is given: no picture, style sheet or page is ever
// read, whatever the summary's addresses name.
class TClosedBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override
    {
        Q_UNUSED(type);
        Q_UNUSED(name);
        return {};
    }
};

// The summary's cells are light on the table's dark lines; the page's own
// rule writes the colour in quotes, which the rich-text reader passes over.
constexpr const char* kCellStyle = "td { background-color: #FAFBFE; color: black; }";

} // namespace

TSummaryPage::TSummaryPage(QWidget* parent)
    : QWidget(parent)
    , m_view(new TClosedBrowser(this))
{
    m_view->setObjectName(QStringLiteral("wbSummary"));
    m_view->setOpenLinks(false);
    m_view->setOpenExternalLinks(false);
    m_view->document()->setDefaultStyleSheet(QString::fromLatin1(kCellStyle));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void TSummaryPage::ShowHtml(const QString& html)
{
    m_html = html;
    m_view->setHtml(html);
}

QString TSummaryPage::ShownText() const
{
    return m_view->toPlainText();
}

} // namespace ks
