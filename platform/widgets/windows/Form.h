#pragma once
// The class library's form on Qt: a dialog window with its place (Left, Top: the frame's top-left
// corner on the screen), its size (Width, Height of the window's area), its caption in code page 949,
// and the events the system's windows handle. A modal showing runs its own message loop.
//
// Each event runs guarded (an error it raises is shown by the default error handler; the window stays
// open): FormActivate once, when the window is first shown, from the message loop after the showing;
// FormResize on every change of size; FormClose whenever the window's modal run ends, by whatever path.
#include <QDialog>

#include <string>
#include <string_view>

class TForm : public QDialog {
public:
    explicit TForm(QWidget* owner = nullptr);

    int Left() const { return x(); }
    int Top() const { return y(); }
    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetLeft(int left) { move(left, y()); }
    void SetTop(int top) { move(x(), top); }
    // Sizes are held between the minimum size and Qt's largest.
    void SetWidth(int width) { resize(width, height()); }
    void SetHeight(int height) { resize(width(), height); }

    std::string Caption() const;
    void SetCaption(std::string_view caption);

    // No border and no caption bar; takes effect when the window is shown.
    void SetBorderNone();
    bool HasBorder() const;

    // Shows the window modally; returns when it has closed.
    int ShowModal();

protected:
    virtual void FormActivate() {}
    virtual void FormClose() {}
    virtual void FormResize() {}

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Esc closes a window only where the window's own key handling says so, never by itself.
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    bool activationDue_ = true;
};
