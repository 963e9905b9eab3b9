#pragma once
// FIXEDTEXTHYPERLINK: a label that acts as a link, blue on white. A press of
// the left button opens LINK, or the caption when LINK is empty, in the
// desktop's opener through the launcher (an argument vector, never a shell
// line); whether that worked is not looked at. A window that tracks the
// pointer (mouse_tracking.h) calls MOUSEENTER and MOUSEEXIT by name, which
// show the hand pointer over this control only.
#include <QLabel>
#include <string>

namespace tarvo {

class FIXEDTEXTHYPERLINK : public QLabel {
    Q_OBJECT
public:
    explicit FIXEDTEXTHYPERLINK(QWidget* owner = nullptr, const QString& text = {});

    std::string LINK;  // 1254 bytes; empty: the caption is opened
    // The target a press opens, in 1254 bytes.
    std::string target() const;

public slots:
    void MOUSEENTER();
    void MOUSEEXIT();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

}  // namespace tarvo
