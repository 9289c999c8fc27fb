/*
 * Tests the window itself rather than the files it writes: layout, defaults, the effect of sliders
 * and rate field on the settings, keyboard order and closing. WindowTest gives each test a fresh
 * window, already shown and active, so expected values count from the defaults. The tests send key
 * and mouse events and then read back the control, the setting and the readout together. Error
 * boxes raised on the way are noted and closed by the answerer, so a test can check afterwards
 * which ones came.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <QWindow>
#include <QtTest/QTest>
#include <string>
#include <vector>

#include "ui/readout_text.h"
#include "window_driver.h"

namespace tolvek::test {
namespace {

// The caption of the error box comes from the name of this test program.
const QString kBoxTitle = QStringLiteral("tolvek_ui_tests");

TEST_F(WindowTest, StartsWithTheLayoutTextsAndTheDefaults) {
    EXPECT_EQ(form.windowTitle(), "Tolvek");
    // frameGeometry includes whatever frame the platform draws, so this fixes the outer size and
    // not that of the contents.
    EXPECT_EQ(form.frameGeometry(), QRect(166, 117, 611, 600));
    EXPECT_FALSE(form.windowIcon().isNull());
    EXPECT_EQ(form.Label5->text(), "100 BPM");
    EXPECT_EQ(form.Label6->text(), " 800 Hz");
    EXPECT_EQ(form.Label8->text(), " 10 Sekunden");
    EXPECT_EQ(form.Edit1->text(), "CALL");
    EXPECT_EQ(form.ComboBox1->currentText(), "8000");
    EXPECT_EQ(form.ProgressBar1->value(), 0);
    EXPECT_EQ(form.ProgressBar1->minimum(), 0);
    EXPECT_EQ(form.ProgressBar1->maximum(), 100);
    const GeneratorSettings& settings = form.Settings();
    EXPECT_EQ(settings.Tempo, 100);
    EXPECT_EQ(settings.SampleRate, 8000);
    EXPECT_EQ(settings.Pitch, 800);
    // The default volume is 80 of 100: 32767 * 0.8 = 26213.6, rounded to 26214.
    EXPECT_EQ(settings.Amplitude, 26214);
    EXPECT_EQ(settings.SineSeconds, 10);
}

// Gives the text a user reads on a control, whatever its class calls it. None of these classes
// derives from another, so the order of the casts does not matter. Sliders and the progress bar
// fall through to the empty string, which is what their rows in the layout table expect.
QString CaptionOf(const QWidget& widget) {
    if (const auto* const button = qobject_cast<const QPushButton*>(&widget)) {
        return button->text();
    }
    if (const auto* const group = qobject_cast<const QGroupBox*>(&widget)) {
        return group->title();
    }
    if (const auto* const label = qobject_cast<const QLabel*>(&widget)) {
        return label->text();
    }
    if (const auto* const edit = qobject_cast<const QLineEdit*>(&widget)) {
        return edit->text();
    }
    if (const auto* const box = qobject_cast<const QComboBox*>(&widget)) {
        return box->currentText();
    }
    return {};
}

TEST_F(WindowTest, LayoutPlacesEveryControlUnderItsName) {
    // Each geometry counts from the corner of the named parent: Button1 at (16, 24) in GroupBox2
    // at (32, 8) stands at (48, 32) in the contents.
    const struct {
        const char* name;
        const char* parent;
        QRect geometry;
        const char* caption;
    } controls[] = {
        {"GroupBox2", "ScrollContents", {32, 8, 537, 97}, "Textdatei"},
        {"Button1", "GroupBox2", {16, 24, 121, 25}, "Text in Wave"},
        {"ProgressBar1", "GroupBox2", {16, 56, 489, 17}, ""},
        {"GroupBox1", "ScrollContents", {32, 120, 537, 105}, "Zeichenkette"},
        {"Edit1", "GroupBox1", {16, 32, 489, 24}, "CALL"},
        {"Button2", "GroupBox1", {16, 72, 153, 25}, "Zeichen in Wave"},
        {"GroupBox3", "ScrollContents", {32, 240, 537, 265}, "Einstellungen"},
        {"Label9", "GroupBox3", {16, 32, 68, 16}, "Lautstärke"},
        {"TrackBar4", "GroupBox3", {112, 24, 249, 25}, ""},
        {"Label1", "GroupBox3", {16, 64, 44, 16}, "Tempo"},
        {"TrackBar1", "GroupBox3", {112, 64, 249, 25}, ""},
        {"Label5", "GroupBox3", {384, 72, 64, 13}, "100 BPM"},
        {"Label2", "GroupBox3", {16, 104, 56, 16}, "Tonhöhe"},
        {"TrackBar2", "GroupBox3", {112, 104, 249, 25}, ""},
        {"Label6", "GroupBox3", {376, 112, 64, 13}, " 800 Hz"},
        {"ComboBox1", "GroupBox3", {120, 144, 137, 24}, "8000"},
        {"Label4", "GroupBox3", {264, 144, 18, 16}, "Hz"},
        {"Label3", "GroupBox3", {16, 152, 65, 16}, "Abtastrate"},
        {"Button3", "GroupBox3", {120, 184, 137, 25}, "Sinuston"},
        {"Label7", "GroupBox3", {16, 224, 73, 16}, "Sinuslänge"},
        {"TrackBar3", "GroupBox3", {112, 224, 249, 25}, ""},
        {"Label8", "GroupBox3", {368, 232, 109, 13}, " 10 Sekunden"},
        {"Button4", "ScrollContents", {448, 528, 121, 25}, "Quitt"},
    };
    // The contents fill the window's scroll area from its corner, so they stand where they
    // would stand in the window itself.
    EXPECT_EQ(form.ScrollBox1->widget(), form.ScrollContents);
    EXPECT_EQ(form.ScrollContents->mapTo(&form, QPoint()), QPoint());
    for (const auto& control : controls) {
        SCOPED_TRACE(control.name);
        const auto* const widget = form.findChild<QWidget*>(control.name);
        // Ends the test for a name that is not found, since the lines below use the pointer.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), control.parent);
        EXPECT_EQ(CaptionOf(*widget), QString::fromUtf8(control.caption));
        if (qobject_cast<const QLabel*>(widget) != nullptr) {
            // Labels size themselves to their text in this machine's font.
            EXPECT_EQ(widget->pos(), control.geometry.topLeft());
            // For a label only the corner is fixed, and it must be large enough for its whole
            // text, so that nothing is cut off.
            EXPECT_TRUE(widget->rect().contains(QRect({}, widget->sizeHint())));
        } else {
            EXPECT_EQ(widget->geometry(), control.geometry);
        }
    }
}

TEST_F(WindowTest, SlidersHaveTheirRangesAndSteps) {
    // Volume, tempo, pitch and sine length. The rows differ in range, start and tick spacing,
    // while the steps checked below are the same for all.
    const struct {
        QSlider* slider;
        int minimum, maximum, position, tick_step;
    } sliders[] = {
        {form.TrackBar4, 0, 100, 80, 10},
        {form.TrackBar1, 30, 150, 100, 10},
        {form.TrackBar2, 500, 2500, 800, 100},
        {form.TrackBar3, 1, 100, 10, 10},
    };
    for (const auto& s : sliders) {
        SCOPED_TRACE(s.slider->objectName().toStdString());
        EXPECT_EQ(s.slider->orientation(), Qt::Horizontal);
        EXPECT_EQ(s.slider->minimum(), s.minimum);
        EXPECT_EQ(s.slider->maximum(), s.maximum);
        EXPECT_EQ(s.slider->value(), s.position);
        // Ticks are only drawn; keys and clicks move by the single and page steps instead.
        EXPECT_EQ(s.slider->tickInterval(), s.tick_step);
        EXPECT_EQ(s.slider->tickPosition(), QSlider::TicksBelow);
        EXPECT_EQ(s.slider->singleStep(), 1);
        // The slider tests below build on this: one page down takes the tempo from 100 to 98.
        EXPECT_EQ(s.slider->pageStep(), 2);
    }
}

TEST_F(WindowTest, ReadoutsAreFixedPitchAndBoldAndEveryFontIs13Pixels) {
    // QFontInfo describes the font really in use, whereas QFont would only repeat what was asked
    // for.
    EXPECT_EQ(QFontInfo(form.font()).pixelSize(), 13);
    EXPECT_EQ(QFontInfo(form.Button1->font()).pixelSize(), 13);
    for (const QLabel* const readout : {form.Label5, form.Label6, form.Label8}) {
        const QFontInfo font(readout->font());
        // Only in a fixed-pitch font do the padding spaces of the readouts take as much room as
        // the digits they replace.
        EXPECT_TRUE(font.fixedPitch()) << readout->objectName().toStdString();
        EXPECT_TRUE(font.bold()) << readout->objectName().toStdString();
        EXPECT_EQ(font.pixelSize(), 13) << readout->objectName().toStdString();
    }
}

// One movement of one slider, by keys or by a click in its channel, on a fresh window.
struct SliderMove {
    const char* what;
    // Pointers to members, here and below, let the tables name controls and settings before a
    // window exists.
    QSlider* Ui_TForm1::*slider;
    Qt::Key key;  // Qt::Key_unknown: a click in the channel instead
    int presses;
    double click_at;  // fraction of the slider's width
    // Where the slider must stand afterwards. It equals value in every row but those of the
    // volume, whose setting is an amplitude.
    int position;
    std::int32_t GeneratorSettings::*field;
    std::int32_t value;
    // nullptr for the volume, which has no readout.
    QLabel* Ui_TForm1::*readout;
    const char* readout_text;
};

// The rows get numbers as test names, so this text is what tells in a failure which movement went
// wrong.
void PrintTo(const SliderMove& move, std::ostream* out) {
    *out << move.what;
}

class SliderMoves : public WindowTest, public ::testing::WithParamInterface<SliderMove> {};

TEST_P(SliderMoves, WriteTheirFieldAndReadout) {
    const SliderMove& move = GetParam();
    QSlider& slider = *(form.*move.slider);
    if (move.key == Qt::Key_unknown) {
        slider.setFocus(Qt::MouseFocusReason);
        // At half height the point lies in the channel. With a width of 249, 0.97 gives x = 241
        // and 0.03 gives x = 7, near the ends and so away from the thumb.
        const QPoint at(static_cast<int>(slider.width() * move.click_at), slider.height() / 2);
        QTest::mouseClick(&slider, Qt::LeftButton, Qt::NoModifier, at);
    } else {
        PressKey(slider, move.key, move.presses);
    }
    EXPECT_EQ(slider.value(), move.position);
    // Read without any further event: the setting must already have followed the slider.
    EXPECT_EQ(form.Settings().*move.field, move.value);
    if (move.readout != nullptr) {
        EXPECT_EQ((form.*move.readout)->text(), move.readout_text);
    }
    EXPECT_TRUE(answerer.boxes().empty());
}

using GS = GeneratorSettings;
using U = Ui_TForm1;
constexpr auto kClick = Qt::Key_unknown;

// Every row starts from the defaults. From 800, 199 single steps reach 999 and one more reaches
// 1000, where the readout loses its leading space. Fifteen pages of 2 take the volume from 80 to
// 50, and 32767 * 0.5 = 16383.5 is rounded to 16384.
INSTANTIATE_TEST_SUITE_P(
    Keys, SliderMoves,
    ::testing::Values(SliderMove{"tempo one down", &U::TrackBar1, Qt::Key_Left, 1, 0, 99,
                                 &GS::Tempo, 99, &U::Label5, " 99 BPM"},
                      SliderMove{"tempo to its end", &U::TrackBar1, Qt::Key_End, 1, 0, 150,
                                 &GS::Tempo, 150, &U::Label5, "150 BPM"},
                      SliderMove{"tempo a page down", &U::TrackBar1, Qt::Key_PageDown, 1, 0, 98,
                                 &GS::Tempo, 98, &U::Label5, " 98 BPM"},
                      SliderMove{"pitch to its start", &U::TrackBar2, Qt::Key_Home, 1, 0, 500,
                                 &GS::Pitch, 500, &U::Label6, " 500 Hz"},
                      SliderMove{"pitch to 999", &U::TrackBar2, Qt::Key_Right, 199, 0, 999,
                                 &GS::Pitch, 999, &U::Label6, " 999 Hz"},
                      SliderMove{"pitch to 1000", &U::TrackBar2, Qt::Key_Right, 200, 0, 1000,
                                 &GS::Pitch, 1000, &U::Label6, "1000 Hz"},
                      SliderMove{"pitch a page up", &U::TrackBar2, Qt::Key_PageUp, 1, 0, 802,
                                 &GS::Pitch, 802, &U::Label6, " 802 Hz"},
                      SliderMove{"sine length to 1", &U::TrackBar3, Qt::Key_Home, 1, 0, 1,
                                 &GS::SineSeconds, 1, &U::Label8, "  1 Sekunden"},
                      SliderMove{"sine length to 100", &U::TrackBar3, Qt::Key_End, 1, 0, 100,
                                 &GS::SineSeconds, 100, &U::Label8, "100 Sekunden"},
                      SliderMove{"volume to 0", &U::TrackBar4, Qt::Key_Home, 1, 0, 0,
                                 &GS::Amplitude, 0, nullptr, ""},
                      SliderMove{"volume to 100", &U::TrackBar4, Qt::Key_End, 1, 0, 100,
                                 &GS::Amplitude, 32767, nullptr, ""},
                      SliderMove{"volume to 50", &U::TrackBar4, Qt::Key_PageDown, 15, 0, 50,
                                 &GS::Amplitude, 16384, nullptr, ""}));

// A click moves the thumb one page of 2 towards the pointer and not to it: near the right end the
// tempo goes from 100 to 102, far from its maximum of 150. Volume 82 gives 32767 * 0.82 =
// 26868.94, rounded to 26869.
INSTANTIATE_TEST_SUITE_P(
    ChannelClicks, SliderMoves,
    ::testing::Values(SliderMove{"right of the tempo thumb", &U::TrackBar1, kClick, 1, 0.97, 102,
                                 &GS::Tempo, 102, &U::Label5, "102 BPM"},
                      SliderMove{"left of the pitch thumb", &U::TrackBar2, kClick, 1, 0.03, 798,
                                 &GS::Pitch, 798, &U::Label6, " 798 Hz"},
                      SliderMove{"right of the sine length thumb", &U::TrackBar3, kClick, 1, 0.97,
                                 12, &GS::SineSeconds, 12, &U::Label8, " 12 Sekunden"},
                      SliderMove{"right of the volume thumb", &U::TrackBar4, kClick, 1, 0.97, 82,
                                 &GS::Amplitude, 26869, nullptr, ""}));

TEST_F(WindowTest, DraggingTheThumbWritesThePitchOnEveryStep) {
    QSlider& slider = *form.TrackBar2;
    // The thumb's length depends on the style. Its left edge can travel only the width less that
    // length, so the press point is that edge plus half the length. A press beside the thumb would
    // move it by a page and start no drag.
    const int length = slider.style()->pixelMetric(QStyle::PM_SliderLength, nullptr, &slider);
    const int thumb = QStyle::sliderPositionFromValue(slider.minimum(), slider.maximum(),
                                                      slider.value(), slider.width() - length);
    QPoint at(thumb + length / 2, slider.height() / 2);
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, at);
    std::vector<std::int32_t> pitches;
    QStringList readouts;
    for (int step = 0; step < 3; ++step) {
        // The range of 2000 Hz lies on fewer than 249 pixels, so 20 pixels are more than 160 Hz
        // and each move has to raise the pitch.
        at += QPoint(20, 0);
        QTest::mouseMove(&slider, at);
        // Taken while the button is still down, to show that the setting follows the drag and does
        // not wait for the release.
        pitches.push_back(form.Settings().Pitch);
        readouts << form.Label6->text();
    }
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(pitches.size(), 3u);
    // Only the rise is checked, since the exact values depend on the thumb's length.
    EXPECT_LT(800, pitches[0]);
    EXPECT_LT(pitches[0], pitches[1]);
    EXPECT_LT(pitches[1], pitches[2]);
    // The slider is read after the release, which must not have moved it again.
    EXPECT_EQ(pitches[2], slider.value());
    for (std::size_t i = 0; i < pitches.size(); ++i) {
        EXPECT_EQ(readouts[static_cast<int>(i)], QString::fromStdString(PitchReadout(pitches[i])));
    }
}

TEST_F(WindowTest, PickingFromTheRateListSetsTheRate) {
    form.ComboBox1->setFocus(Qt::TabFocusReason);
    // F4 opens the list of a combo box.
    QTest::keyClick(form.ComboBox1, Qt::Key_F4);
    QAbstractItemView* const list = form.ComboBox1->view();
    // The next keys go to the list, so they make sense only when it is open.
    ASSERT_TRUE(list->isVisible());
    // The list opens at the current entry, 8000, and two steps down lead to 22050. Return takes
    // the entry and closes the list.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(form.ComboBox1->currentText(), "22050");
    EXPECT_EQ(form.Settings().SampleRate, 22050);
    EXPECT_TRUE(answerer.boxes().empty());
}

TEST_F(WindowTest, RateTextIsConvertedOnEveryChangeAndARefusedOneShowsTheBox) {
    QLineEdit& edit = *form.ComboBox1->lineEdit();
    QTest::mouseClick(&edit, Qt::LeftButton);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    // Leaves an empty text, which is refused. The box it raises is answered before this call
    // returns.
    QTest::keyClick(&edit, Qt::Key_Delete);

    ASSERT_EQ(answerer.boxes().size(), 1u);
    // Refers into the answerer's vector, so it must not be used once another box has been added.
    const SeenBox& box = answerer.boxes().front();
    EXPECT_EQ(box.text, "'' ist kein gültiger Integerwert.");
    EXPECT_EQ(box.title, kBoxTitle);
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.buttons, QMessageBox::Ok);
    EXPECT_EQ(form.ComboBox1->currentText(), "");
    // A refused text stays in the field while the setting keeps the last rate that was accepted.
    EXPECT_EQ(form.Settings().SampleRate, 8000);

    std::vector<std::int32_t> rates;
    // Each digit is a change of its own and is converted at once, without Enter: typing 11025
    // passes through 1, 11, 110 and 1102.
    for (const char digit : std::string("11025")) {
        QTest::keyClick(&edit, digit);
        rates.push_back(form.Settings().SampleRate);
    }
    EXPECT_EQ(rates, (std::vector<std::int32_t>{1, 11, 110, 1102, 11025}));

    // The dollar sign marks a hexadecimal number, and 1F40 is 8000. Pasting makes it one change;
    // typed, the field would first hold the dollar sign alone.
    QApplication::clipboard()->setText(QStringLiteral("$1F40"));
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form.Settings().SampleRate, 8000);

    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    // Replaces the selected text in one change. Zero is an integer and so is accepted here without
    // a box.
    QTest::keyClick(&edit, '0');
    EXPECT_EQ(form.Settings().SampleRate, 0);

    // A space after the number makes the text invalid: the second box comes, the text keeps the
    // space and the rate stays at 0.
    QTest::keyClick(&edit, Qt::Key_Space);
    ASSERT_EQ(answerer.boxes().size(), 2u);
    EXPECT_EQ(answerer.boxes().back().text, "'0 ' ist kein gültiger Integerwert.");
    EXPECT_EQ(form.ComboBox1->currentText(), "0 ");
    EXPECT_EQ(form.Settings().SampleRate, 0);
}

// The named control that holds the focus, for the focus may sit in a control's inner part.
QString FocusedControl() {
    // Climbs from the focus widget to the first parent whose object name begins like one of the
    // controls. The result is empty when nothing has the focus or no such name is found.
    for (QWidget* widget = QApplication::focusWidget(); widget != nullptr;
         widget = widget->parentWidget()) {
        if (widget->objectName().contains(QRegularExpression("^(Button|Edit|ComboBox|TrackBar)"))) {
            return widget->objectName();
        }
    }
    return {};
}

TEST_F(WindowTest, TabVisitsTheControlsInTheirOrderAndSelectsTheEditText) {
    form.Button2->setFocus(Qt::TabFocusReason);
    QStringList visited{FocusedControl()};
    QString edit_selection;
    // Ten controls take part, so the tenth Tab leads back to Button2 and closes the ring; the list
    // then has eleven names.
    for (int i = 0; i < 10; ++i) {
        // Sent to whatever holds the focus now, as the keyboard would do it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << FocusedControl();
        if (visited.back() == "Edit1") {
            // Read on arrival, since a line edit drops its selection when Tab moves the focus on.
            edit_selection = form.Edit1->selectedText();
        }
    }
    EXPECT_EQ(visited,
              QStringList({"Button2", "Edit1", "Button1", "ComboBox1", "TrackBar1", "TrackBar2",
                           "Button3", "TrackBar3", "TrackBar4", "Button4", "Button2"}));
    EXPECT_EQ(edit_selection, "CALL");
}

TEST_F(WindowTest, EnterClicksOnlyTheFocusedButtonAndEscapeStartsNothing) {
    // Were a button pressed by Return here, its file dialog would come up without a plan and be
    // counted as unplanned.
    PressKey(*form.Edit1, Qt::Key_Return);
    PressKey(*form.Edit1, Qt::Key_Escape);
    PressKey(*form.TrackBar1, Qt::Key_Return);
    EXPECT_EQ(answerer.unplanned_dialogs(), 0);

    // On Button2 itself Return opens one dialog: the plan is used up and the count of unplanned
    // ones stays at 0.
    answerer.PlanDialog(Cancel());
    PressKey(*form.Button2, Qt::Key_Return);
    EXPECT_FALSE(answerer.dialogs_left());
    EXPECT_EQ(answerer.unplanned_dialogs(), 0);
}

TEST_F(WindowTest, QuittAndTheCloseBoxCloseTheWindowWithoutAQuestion) {
    for (const CloseWay& way : WaysToClose()) {
        SCOPED_TRACE(way.name);
        // A window for each way, set up in the fixture's order. It has to be shown before closing,
        // because the close box acts on the window handle, which exists only then.
        TForm1 window;
        window.FormCreate();
        window.show();
        ASSERT_TRUE(window.isVisible());
        way.close(window);
        EXPECT_FALSE(window.isVisible());
    }
    // A question before closing would be a message box and would have been noted here.
    EXPECT_TRUE(answerer.boxes().empty());
    EXPECT_EQ(answerer.unplanned_dialogs(), 0);
}

}  // namespace
}  // namespace tolvek::test
