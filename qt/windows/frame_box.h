// A frame: an etched box with its caption, in its own colours and font,
// that holds controls placed relative to its top-left corner. Its shapes
// and labels are drawn on it; its buttons are child widgets.
#pragma once

#include "qt/render/layer_tracker.h"
#include "shell/controls.h"

#include <QWidget>

#include <cstddef>

namespace rollumo {

class ImageCache;
class Screen;

class FrameBox final : public QWidget {
    Q_OBJECT
public:
    // The images of its shapes and labels come from `images` when given.
    FrameBox(Screen& screen, std::size_t controlIndex, QWidget* parent, ImageCache* images = nullptr);

    // Takes the frame's caption, colours and font from the model, and
    // repaints what changed of the shapes and labels it holds.
    void follow(const Frame& model);
    const QString& caption() const { return caption_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Screen& screen_;
    std::size_t index_;
    QString caption_;
    QColor fore_, back_;
    ImageCache* images_;
    LayerTracker layer_;
};

} // namespace rollumo
