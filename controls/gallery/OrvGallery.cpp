// SPDX-License-Identifier: GPL-3.0-or-later
// orv-gallery: every control of the program in its states (enabled, disabled,
// checked, focused) on one window, to look at them side by side.
//
//   orv-gallery                 shows the window
//   orv-gallery --grab out.png  writes a picture of the window and exits

#include <QApplication>
#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QStyleFactory>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdio>

#include "controls/Artwork.h"
#include "controls/BitmapButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ValueLabel.h"
#include "controls/MainTabStrip.h"
#include "controls/AsciiEdit.h"
#include "controls/Caption.h"
#include "controls/ControlStyle.h"
#include "controls/NumEdit.h"
#include "controls/LevelMeter.h"

using namespace orv;

namespace {

// Builds one window of sample controls in fixed states, to be looked at or saved as a picture.
// Each section function returns a widget without a parent, which main puts into one of three
// columns, whose layouts hand it to the window. Style, palette and font are set on the application
// before the sections are built, so the controls start out with them. Hover, press and keyboard
// focus are applied by timers once the window is shown, and the optional grab runs later than
// those timers.
QPalette DarkPalette() {
    QPalette p;
    const QColor panel = QColor::fromRgb(Artwork::kPanel);
    p.setColor(QPalette::Window, panel);
    p.setColor(QPalette::WindowText, QColor(0xd0, 0xd6, 0xdc));
    p.setColor(QPalette::Base, QColor(0x14, 0x17, 0x1b));
    p.setColor(QPalette::Text, QColor(0xe6, 0xea, 0xee));
    p.setColor(QPalette::Button, QColor(0x30, 0x35, 0x3c));
    p.setColor(QPalette::ButtonText, QColor(0xe6, 0xea, 0xee));
    p.setColor(QPalette::Light, QColor(0x4a, 0x52, 0x5c));
    p.setColor(QPalette::Dark, QColor(0x12, 0x14, 0x17));
    p.setColor(QPalette::Mid, QColor(0x3a, 0x40, 0x48));
    p.setColor(QPalette::Highlight, QColor::fromRgb(Artwork::kAccent));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6b, 0x73, 0x7c));
    return p;
}

QLabel* Heading(const QString& text) {
    auto* label = new QLabel(text);
    QFont font = label->font();
    // Changes a copy of the label's own font, so family and size stay those of the application.
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #8c96a0; padding-top: 6px;"));
    return label;
}

QLabel* Note(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #6b737c;"));
    return label;
}

BitmapSlider* PageSlider(int min, int max, int pos) {
    auto* slider = new BitmapSlider;
    slider->SetChannelBitmaps(142, 155);
    slider->SetThumbBitmaps(141, 141);
    slider->SetRange(min, max);
    slider->SetPos(pos);
    // Freezes the size the slider has after its set-up, so the grid cannot stretch it.
    slider->setFixedSize(slider->size());
    return slider;
}

ValueLabel* MakeValueLabel(int kind, int min, int max, int value, int multiplier = 1, int offset = 0,
                        const QString& unit = QString()) {
    auto* label = new ValueLabel;
    label->SetRange(min, max);
    label->SetKind(kind);
    label->SetFormat(multiplier, offset, unit);
    // Comes last because SetValue builds the text from the range, kind and format stored by the
    // calls before it. A later change to those would not show until the next SetValue.
    label->SetValue(value);
    label->setFixedSize(64, 19);
    return label;
}

BitmapButton* Button(const QString& caption, int released, int checked, bool isChecked,
                  bool enabled = true) {
    auto* button = new BitmapButton(caption);
    // The released number fills the first three slots and the checked number the last three, so
    // the states within each group share one picture number.
    button->SetBitmaps(released, released, released, checked, checked, checked);
    button->SetChecked(isChecked);
    button->setEnabled(enabled);
    button->setFixedSize(88, 26);
    return button;
}

QWidget* SliderSection() {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);
    int row = 0;
    // Captures row by reference, so each call fills the next grid row. A null value widget leaves
    // the third column empty.
    auto add = [&](const QString& caption, BitmapSlider* slider, QWidget* value) {
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(slider, row, 1);
        if (value) grid->addWidget(value, row, 2);
        ++row;
    };
    // The label's format is raw x multiplier - offset, so 22 * 1 - 22 shows as 0, and the range
    // 0..34 stands for -22 to 12.
    add("Limit Level", PageSlider(0, 34, 22), MakeValueLabel(20, 0, 34, 22, 1, 22, "dBV"));
    auto* focused = PageSlider(0, 60, 12);
    // The focused look is switched on by a call, since only one widget at a time can hold the real
    // keyboard focus and a button further down asks for it.
    focused->ShowFocused(true);
    // The same raw 12 goes to slider and label; with offset 78 it stands for 12 - 78 = -66.
    add("Threshold (focused)", focused, MakeValueLabel(47, 0, 60, 12, 1, 78, "dBV"));
    auto* freq = PageSlider(0, 240, 0);
    // Here the slider is placed by a frequency instead of a raw position. The label's 135 is a
    // separate constant and does not follow the slider, so a change to one needs a look at the
    // other.
    freq->SetFrequency(1000);
    add("Frequency", freq, MakeValueLabel(20, 0, 240, 135));
    auto* off = PageSlider(0, 60, 0);
    add("Gate at minimum", off, MakeValueLabel(47, 0, 60, 0, 1, 78, "dBV"));
    auto* disabled = PageSlider(0, 19, 8);
    disabled->Enable(false);
    auto* disabledLabel = MakeValueLabel(5, 0, 19, 8, 1, 0, "ms");
    // Slider and label are siblings in the grid, so disabling one does not disable the other.
    disabledLabel->setEnabled(false);
    add("Attack (disabled)", disabled, disabledLabel);
    return box;
}

QWidget* StripSection() {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setSpacing(12);
    // Raw values within 0..180, one for each strip; the slider and the edit of a strip get the
    // same number, so they have to share that range.
    const int gains[] = {120, 165, 75, 120};
    for (int i = 0; i < 4; ++i) {
        auto* column = new QVBoxLayout;
        auto* number = new Caption(nullptr, QString::number(i + 1));
        number->SetAlignment(Qt::AlignHCenter);
        // The second strip shows a red number and the fourth, below, a disabled slider and edit.
        number->SetTextColor(i == 1 ? QColor(Qt::red) : QColor(0xd0, 0xd6, 0xdc));
        number->setFixedSize(38, 16);
        auto* slider = new BitmapSlider;
        slider->SetChannelBitmaps(138, 0);
        slider->SetThumbBitmaps(137, 137);
        slider->SetVertical(true);
        slider->SetRange(0, 180);
        // The position is set after the orientation and the range it refers to.
        slider->SetPosReversed(gains[i]);
        slider->setFixedSize(slider->size());
        if (i == 3) slider->Enable(false);
        auto* edit = new NumEdit;
        edit->SetRange(0, 180);
        edit->SetStep(0.2);
        edit->SetOffset(24.0);
        edit->SetKind(kEditGain);
        edit->SetValue(gains[i]);
        edit->setFixedSize(42, 20);
        if (i == 3) edit->setEnabled(false);
        column->addWidget(number);
        column->addWidget(slider);
        column->addWidget(edit);
        layout->addLayout(column);
    }
    return box;
}

QWidget* MasterSection() {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setSpacing(8);
    const char* names[] = {"Music Vol", "Mic Vol", "Effect Vol"};
    const int levels[] = {60, 84, 30};
    for (int i = 0; i < 3; ++i) {
        layout->addWidget(new QLabel(names[i]));
        auto* slider = new BitmapSlider;
        slider->SetChannelBitmaps(134, 169);
        slider->SetThumbBitmaps(133, 133);
        // The third slider ends at 70, the others at 84. Each level must fit its own slider: 60
        // and 84 within 84, and 30 within 70.
        slider->SetRange(0, i == 2 ? 70 : 84);
        slider->SetPos(levels[i]);
        slider->setFixedSize(slider->size());
        layout->addWidget(slider);
        auto* value = MakeValueLabel(20, 0, 84, levels[i]);
        // Replaces the 64 by 19 size that MakeValueLabel fixed; the last call wins.
        value->setFixedSize(22, 19);
        layout->addWidget(value);
        auto* mute = new BitmapButton;
        mute->SetBitmaps(172, 172, 172, 173, 173, 173);
        // Only the third mute button starts checked, so both looks appear in the row.
        mute->SetChecked(i == 2);
        mute->setFixedSize(18, 19);
        layout->addWidget(mute);
        layout->addSpacing(10);
    }
    layout->addStretch();
    return box;
}

QWidget* ButtonSection() {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setSpacing(8);
    grid->addWidget(Note("released"), 0, 1);
    grid->addWidget(Note("checked"), 0, 2);
    grid->addWidget(Note("disabled"), 0, 3);
    grid->addWidget(Note("disabled, checked"), 0, 4);
    struct Set {
        const char* name;
        const char* caption;
        int released, checked;
    } sets[] = {{"152 / 154", "EQ Reset", 152, 154},
                {"161 / 160", "EQ Bypass", 161, 160},
                {"158 / 157", "Echo", 158, 157}};
    int row = 1;
    // Each set fills one row in the order of the headings above: released, checked, then the same
    // two disabled. A new column needs a heading and a button here.
    for (const Set& set : sets) {
        grid->addWidget(Note(set.name), row, 0);
        grid->addWidget(Button(set.caption, set.released, set.checked, false), row, 1);
        grid->addWidget(Button(set.caption, set.released, set.checked, true), row, 2);
        grid->addWidget(Button(set.caption, set.released, set.checked, false, false), row, 3);
        grid->addWidget(Button(set.caption, set.released, set.checked, true, false), row, 4);
        ++row;
    }
    grid->addWidget(Note("Chinese"), row, 0);
    grid->addWidget(Button(QStringLiteral("音乐左"), 152, 154, true), row, 1);
    grid->addWidget(Button(QStringLiteral("连接"), 152, 154, false), row, 2);
    ++row;
    // The pointer's and the keyboard's looks, put on by events once shown.
    grid->addWidget(Note("hover / pressed / focus"), row, 0);
    auto* hover = Button("Hover", 152, 154, false);
    auto* pressed = Button("Pressed", 161, 160, true);
    auto* focused = Button("Focus", 152, 154, false);
    grid->addWidget(hover, row, 1);
    grid->addWidget(pressed, row, 2);
    grid->addWidget(focused, row, 3);
    // Waits for the event loop, when the window has been shown and global positions can be worked
    // out. The timer is tied to hover and is dropped if that button is destroyed; the other two
    // buttons live in the same box.
    QTimer::singleShot(50, hover, [hover, pressed, focused] {
        // The middle of a button, whose size Button fixes at 88 by 26.
        const QPointF at(44, 13);
        QEnterEvent enterHover(at, at, hover->mapToGlobal(at));
        QCoreApplication::sendEvent(hover, &enterHover);
        QEnterEvent enterPressed(at, at, pressed->mapToGlobal(at));
        // The pointer enters before it presses, as a real one would. No release follows, so the
        // button is left in its pressed state.
        QCoreApplication::sendEvent(pressed, &enterPressed);
        QMouseEvent press(QEvent::MouseButtonPress, at, pressed->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(pressed, &press);
        // Activation is a request to the window system and may take effect later, which is why the
        // focus is set by a second, later timer.
        focused->window()->activateWindow();
    });
    // Once the window is active, the keyboard brings the focus.
    QTimer::singleShot(400, focused, [focused] { focused->setFocus(Qt::TabFocusReason); });
    return box;
}

QWidget* EditSection() {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setSpacing(8);
    // Unlike the helper in SliderSection, this one takes the row from the caller, so the row
    // numbers must be kept distinct by hand.
    auto add = [&](int row, const QString& caption, QWidget* edit, QWidget* slider = nullptr) {
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(edit, row, 1);
        if (slider) grid->addWidget(slider, row, 2);
    };
    auto* freq = new NumEdit;
    freq->SetRange(0, 361);
    freq->SetKind(kEditFreq, "Hz");
    freq->SetValue(204);
    freq->setFixedSize(64, 20);
    auto* freqSlider = PageSlider(0, 361, 204);
    // Edit and slider are linked after both were given the range 0..361 and the value 204, so they
    // already agree at this point. Keep the two sets of numbers equal when changing either.
    freq->SetSlider(freqSlider);
    freqSlider->ShowFocused(true);
    add(0, "Freq", freq, freqSlider);
    auto* q = new NumEdit;
    q->SetRange(0, 100);
    q->SetKind(kEditQ);
    q->SetValue(10);
    q->setFixedSize(64, 20);
    add(1, "Q", q);
    auto* level = new NumEdit;
    level->SetRange(0, 60);
    level->SetStep(1.0);
    level->SetOffset(40.0);
    level->SetKind(kEditDbu);
    level->SetValue(44);
    level->setFixedSize(64, 20);
    add(2, "Level", level);
    auto* disabled = new NumEdit;
    disabled->SetRange(0, 361);
    disabled->SetKind(kEditFreq, "Hz");
    disabled->SetValue(100);
    disabled->setFixedSize(64, 20);
    disabled->setEnabled(false);
    add(3, "Disabled", disabled);

    auto* name = new AsciiEdit;
    name->setText("Karaoke Night");
    name->setFixedSize(150, 20);
    add(4, "Mode name", name);
    // This is the only text field here built with true as its third argument.
    auto* password = new AsciiEdit(nullptr, 0, true);
    password->setText("123456");
    password->setFixedSize(150, 20);
    add(5, "Password", password);
    auto* lockedName = new AsciiEdit;
    lockedName->setText("Stored mode");
    lockedName->setFixedSize(150, 20);
    lockedName->setEnabled(false);
    add(6, "Disabled", lockedName);
    return box;
}

QWidget* MeterSection() {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setSpacing(10);
    // Levels and limits are paired by index. The first four meters stay below their limit of 255,
    // while the last two exceed theirs, 199 over 150 and 230 over 100. Adding a meter means
    // extending both arrays and the loop count.
    const int levels[] = {0, 110, 140, 170, 199, 230};
    const int limits[] = {255, 255, 255, 255, 150, 100};
    for (int i = 0; i < 6; ++i) {
        auto* column = new QVBoxLayout;
        auto* meter = new LevelMeter;
        meter->setFixedSize(i < 4 ? 58 : 52, 286);
        // Runs with the size already fixed and before the level and limit are set.
        meter->Setup();
        meter->SetLevel(levels[i]);
        meter->SetLimit(limits[i]);
        column->addWidget(meter);
        auto* caption = new Caption(nullptr, QString::number(levels[i]));
        caption->SetAlignment(Qt::AlignHCenter);
        caption->SetHeight(12);
        caption->SetTextColor(QColor(0x8c, 0x96, 0xa0));
        // The fixed size takes effect at once, even before the window is shown, so width() already
        // returns 58 or 52 and the caption lines up with its meter.
        caption->setFixedSize(meter->width(), 16);
        column->addWidget(caption);
        layout->addLayout(column);
    }
    return box;
}

QWidget* TabSection() {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    // A class-wide call, made before either strip is built so that both start with the same style
    // bits.
    MainTabStrip::SetStyleBits(true, MainTabStrip::kAllStyles);
    auto* tabs = new MainTabStrip;
    tabs->SetBackColour(QColor(Qt::white));
    tabs->SetDrawMode(2);
    const char* names[] = {"Music",  "Dynamic EQ", "Mic",  "Effect",   "Main",
                           "Center", "Sub",        "Rear", "Surround", "System Settings and Modes"};
    for (const char* name : names) tabs->AddTab(name);
    // Ten tabs of 74 pixels take 740, which fits the 760 the strip is given below. An eleventh
    // would need 814.
    tabs->SetFixedTabWidth(74);
    // Index 2 is the third tab, so the tabs have to be added first.
    tabs->SetCurSel(2);
    tabs->setFixedSize(760, 70);
    layout->addWidget(tabs);
    auto* chinese = new MainTabStrip;
    chinese->SetBackColour(QColor(Qt::white));
    chinese->SetDrawMode(2);
    // The captions are decoded explicitly as UTF-8. No fixed tab width is set for this strip, in
    // contrast to the one above.
    for (const char* name : {"音乐", "动态均衡", "话筒", "效果", "系统"}) {
        chinese->AddTab(QString::fromUtf8(name));
    }
    chinese->SetCurSel(0);
    chinese->setFixedSize(420, 60);
    layout->addWidget(chinese);
    return box;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The application takes ownership of the style. Fusion is drawn by Qt itself, so the standard
    // widgets look much alike on different platforms.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(DarkPalette());
    ControlStyle::Install(app);
    QFont font;
    // Families are tried in this order; the last one can supply Chinese characters that the first
    // two lack.
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("WenQuanYi Micro Hei")});
    font.setPointSize(9);
    QApplication::setFont(font);

    // Declared after the application object and so destroyed before it, as Qt requires of widgets.
    // It takes the columns and sections down with it.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Orv controls"));
    window.setWindowIcon(Artwork::Icon(128));
    auto* columns = new QHBoxLayout(&window);
    columns->setContentsMargins(16, 10, 16, 14);
    columns->setSpacing(24);

    auto* left = new QVBoxLayout;
    left->addWidget(Heading("Sliders, value labels"));
    left->addWidget(SliderSection());
    left->addWidget(Heading("Master volumes, mute"));
    left->addWidget(MasterSection());
    left->addWidget(Heading("Buttons"));
    left->addWidget(ButtonSection());
    left->addWidget(Heading("Tab strips"));
    left->addWidget(TabSection());
    // The stretch takes up spare height at the bottom, so the sections keep to the top of the
    // column.
    left->addStretch();
    // Joining the window's layout makes the sections children of the window; until now they had no
    // parent.
    columns->addLayout(left);

    auto* middle = new QVBoxLayout;
    middle->addWidget(Heading("Band strips"));
    middle->addWidget(StripSection());
    middle->addWidget(Heading("Numeric and text edits"));
    middle->addWidget(EditSection());
    middle->addStretch();
    columns->addLayout(middle);

    auto* right = new QVBoxLayout;
    right->addWidget(Heading("Level meters"));
    right->addWidget(MeterSection());
    right->addStretch();
    columns->addLayout(right);

    window.show();
    // Needs exactly two arguments. With any other command line the window simply stays open.
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--grab")) {
        const QString path = QString::fromLocal8Bit(argv[2]);
        // The delay exceeds the 50 and 400 milliseconds used in ButtonSection, and it starts
        // later, so hover, press and focus have been requested by then. Raise it if those are
        // raised. The path is copied because the local variable is gone when the timer fires.
        QTimer::singleShot(600, &window, [&window, path] {
            // The picture is written as PNG whatever extension the path has, and save returns
            // false if the file cannot be written.
            const bool ok = window.grab().save(path, "PNG");
            std::printf("%s %s\n", ok ? "wrote" : "cannot write", qPrintable(path));
            // Ends the event loop, so main returns 0 for a written picture and 1 for a failed one,
            // which a calling script can test.
            QApplication::exit(ok ? 0 : 1);
        });
    }
    return app.exec();
}
