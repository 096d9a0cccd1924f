// The screens' windows as assistive technology (AT-SPI on Linux) sees them:
// each window a frame named by its caption, its frames groupings named by
// theirs, and in each, in layout order, the buttons and options as Qt
// exposes them and the painted labels a sighted player can read (shown,
// with a caption) as static text, a value named after the label that
// captions it. A change of a label its layout marks `announced` (a value
// the player follows) is told as a name change and shown as news, which
// screen readers speak wherever the focus is; the others, the time among
// them, are left to be read.
#pragma once

#include <QAccessibleWidget>
#include <QList>
#include <QPointer>

#include <string>
#include <vector>

namespace rollumo {

class LabelNews;
class PaintedLabel;
class ScreenWindow;

// Makes Qt ask us for the interfaces of the windows, frames and labels.
void installScreenAccessibility();

// After the window has followed the model (the host calls it, the window
// knows nothing of it): tells assistive technology what changed of its
// labels. Does nothing while none listens.
void announceLabelChanges(ScreenWindow& window);

class ScreenAccessible final : public QAccessibleWidget {
public:
    explicit ScreenAccessible(ScreenWindow* window);

    QAccessible::Role role() const override { return QAccessible::Window; }
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    // The children of one container of the screen (-1: the window itself),
    // drawn on `containerWidget`.
    QList<QAccessibleInterface*> childrenOf(int container, QWidget* containerWidget) const;
    // Compares the labels with what was told last; announces the changes.
    void follow();

private:
    struct Told {
        bool readable = false;
        std::string caption;
    };
    ScreenWindow* screenWindow() const;
    Told now(const PaintedLabel& label) const;

    struct Watched {
        QPointer<PaintedLabel> label; // null for other controls
        Told told;                    // as last told
        QPointer<LabelNews> news;     // for a label whose changes are told
    };
    std::vector<Watched> labels_; // by control index
};

class FrameAccessible final : public QAccessibleWidget {
public:
    explicit FrameAccessible(QWidget* frame);

    QAccessible::Role role() const override { return QAccessible::Grouping; }
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QList<QAccessibleInterface*> children() const;
};

} // namespace rollumo
