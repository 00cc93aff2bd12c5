#include "ui/main_window/placeholder_panel.h"

#include "ui/common/ui_texts.h"

#include <QLabel>
#include <QVBoxLayout>

namespace ks {

QWidget* NewPlaceholder(const char* text, QWidget* parent)
{
    auto* placeholder = new QWidget(parent);
    placeholder->setObjectName(QStringLiteral("placeholder"));
    // Without autoFillBackground the Base background role would not be painted.
    placeholder->setAutoFillBackground(true);
    placeholder->setBackgroundRole(QPalette::Base);
    auto* layout = new QVBoxLayout(placeholder);
    auto* note = new QLabel(placeholder);
    SetTexts(note, text);
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(note);
    return placeholder;
}

} // namespace ks
