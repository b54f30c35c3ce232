#pragma once
// The surface the main window's controls sit on: the background bitmap at its
// top-left corner over the panel colour. It has the window's dialog size and
// moves as a whole when a small screen scrolls the window.

#include <QWidget>

namespace orv {

class BackgroundCanvas : public QWidget {
public:
    explicit BackgroundCanvas(int bitmapId, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int bitmapId_;
};

}  // namespace orv
