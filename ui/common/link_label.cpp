/*
 * A QLabel that behaves as a link: a hand cursor, an underline on hover from WA_Hover and the
 * style sheet, and clicked() on a left release.
 */
#include "ui/common/link_label.h"

#include <QMouseEvent>

namespace ks {

TLinkLabel::TLinkLabel(QWidget* parent, const QString& extraStyle)
    : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setStyleSheet(QStringLiteral("QLabel { %1 } QLabel:hover { text-decoration: underline; }").arg(extraStyle));
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the label cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

} // namespace ks
