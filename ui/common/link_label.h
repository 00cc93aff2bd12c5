// ui/common/link_label.h — TLinkLabel, a label that acts as a link: the hand
// cursor, underlined while the mouse is over it, clicked() on a left click.
//
//   auto* name = new TLinkLabel(strip);
//   connect(name, &TLinkLabel::clicked, summaryAction, &QAction::trigger);
#pragma once

#include <QLabel>

namespace ks {

class TLinkLabel : public QLabel {
    Q_OBJECT

public:
    // extraStyle: further style sheet rules for the label (colours, padding).
    explicit TLinkLabel(QWidget* parent = nullptr, const QString& extraStyle = {});

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace ks
