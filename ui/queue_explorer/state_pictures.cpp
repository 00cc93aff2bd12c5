/*
 * Paints each mark-column picture once, when a TStatePictures is built, into a small transparent
 * pixmap with antialiasing, and hands it out as an icon. The unmarked, download and update
 * pictures share the same box, with a tick or a turning arrow drawn over it. The error cross and
 * the done dot stand alone.
 */
#include "ui/queue_explorer/state_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace ks {

namespace {

constexpr int kS = kStatePictureSize;

void DrawBox(QPainter& painter)
{
    // Coordinates ending in .5 put a 1-pixel pen on pixel centres, so the box's edges stay sharp.
    // With kS at 16, the box spans 2.5 to 13.5.
    painter.setPen(QPen(QColor(80, 80, 80), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(2.5, 2.5, kS - 5, kS - 5));
}

void DrawTick(QPainter& painter)
{
    painter.setPen(QPen(QColor(0, 110, 0), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(4.5, 8.0);
    tick.lineTo(7.0, 10.5);
    tick.lineTo(11.5, 5.0);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
}

void DrawTurn(QPainter& painter)
{
    painter.setPen(QPen(QColor(0, 70, 170), 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Qt's arc angles are in sixteenths of a degree: the arc starts at the top (90°) and sweeps
    // 270° counter-clockwise, leaving a gap for the arrowhead drawn next.
    painter.drawArc(QRectF(4.5, 4.5, 7, 7), 90 * 16, 270 * 16);
    painter.setBrush(QColor(0, 70, 170));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygonF({ QPointF(8, 2.8), QPointF(11, 4.5), QPointF(8, 6.4) }));
}

void DrawCross(QPainter& painter)
{
    painter.setPen(QPen(QColor(190, 0, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4, 4), QPointF(12, 12));
    painter.drawLine(QPointF(12, 4), QPointF(4, 12));
}

void DrawDone(QPainter& painter)
{
    painter.setPen(QPen(QColor(0, 100, 0), 1));
    painter.setBrush(QColor(40, 170, 60));
    // kS - 7 gives a 9-pixel dot from 3.5 to 12.5, a little inside the box's outline.
    painter.drawEllipse(QRectF(3.5, 3.5, kS - 7, kS - 7));
}

QIcon Draw(TStatePicture picture)
{
    QPixmap pixmap(kS, kS);
    // Pixels outside the shapes stay transparent, so the row's own background shows through.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case TStatePicture::Unmarked:
        DrawBox(painter);
        break;
    case TStatePicture::Download:
        DrawBox(painter);
        DrawTick(painter);
        break;
    case TStatePicture::Update:
        DrawBox(painter);
        DrawTurn(painter);
        break;
    case TStatePicture::Error:
        DrawCross(painter);
        break;
    case TStatePicture::Done:
        DrawDone(painter);
        break;
    case TStatePicture::None:
        break;
    }
    // The painter must finish before the pixmap is copied into the icon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

// Of indexes this array by the picture's numeric value, so this order has to follow the enum's
// order.
TStatePictures::TStatePictures()
    : m_pictures { Draw(TStatePicture::Unmarked), Draw(TStatePicture::Download), Draw(TStatePicture::Update),
        Draw(TStatePicture::Error), Draw(TStatePicture::Done) }
{
}

QIcon TStatePictures::Of(TStatePicture picture) const
{
    // None is answered with a null icon and never reaches the array.
    if (picture == TStatePicture::None)
        return {};
    return m_pictures[static_cast<std::size_t>(picture)];
}

} // namespace ks
