#include "qt/windows/message_box.h"

#include "qt/windows/held_keys.h"

#include <QApplication>
#include <QMessageBox>

namespace rollumo {

namespace {

QMessageBox::Icon iconOf(int style)
{
    switch (style & 0x70) {
    case 16: return QMessageBox::Critical;
    case 32: return QMessageBox::Question;
    case 48: return QMessageBox::Warning;
    case 64: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// A key held as the box opens (Enter, held on Play!) would close it with
// its first repeat: such repeats pass the box by, as they pass a screen's
// controls.
class HeldKeysPassBy final : public QObject {
public:
    HeldKeysPassBy()
    {
        keys_.take();
        QApplication::instance()->installEventFilter(this);
    }
    ~HeldKeysPassBy() override { QApplication::instance()->removeEventFilter(this); }
    HeldKeysPassBy(const HeldKeysPassBy&) = delete;
    HeldKeysPassBy& operator=(const HeldKeysPassBy&) = delete;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override { return keys_.passesBy(event); }

private:
    KeysHeldAtOpen keys_;
};

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

} // namespace

void showMessageBox(QWidget* parent, std::string_view text, std::string_view title, int style)
{
    QMessageBox box(iconOf(style), qs(title), qs(text), QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    const HeldKeysPassBy heldKeys;
    box.exec();
}

} // namespace rollumo
