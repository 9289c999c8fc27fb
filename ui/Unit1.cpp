#include "ui/Unit1.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>
#include <climits>

#include "synth/jobs/jobs.h"
#include "synth/jobs/output_path.h"
#include "synth/settings/errors.h"
#include "synth/settings/sample_rate_text.h"
#include "synth/tone/tone.h"
#include "ui/application_title.h"
#include "ui/dialogs/error_box_width.h"
#include "ui/dialogs/file_dialogs.h"
#include "ui/job_scope.h"
#include "ui/readout_text.h"
#include "ui/screen_fit.h"
#include "ui/window_event_pump.h"
#include "ui/window_fonts.h"
#include "wave/german_text.h"

namespace {

// Outer size and place of the window, frame and title bar included.
constexpr QRect kOuterFrame(166, 117, 611, 600);
// How often, 100 ms apart, the frame is checked against the screen after showing.
constexpr int kSettleChecks = 20;

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    Q_INIT_RESOURCE(tolvek);
    setupUi(this);
    // The contents scroll only in a window smaller than they are, as at a large scale
    // factor; the window's own background shows through.
    ScrollBox1->viewport()->setAutoFillBackground(false);
    ScrollContents->setAutoFillBackground(false);
    setWindowIcon(QIcon(QStringLiteral(":/icons/tolvek.png")));
    setBackgroundRole(QPalette::Button);
    move(kOuterFrame.topLeft());
    settle_timer_.setInterval(100);
    connect(&settle_timer_, &QTimer::timeout, this, [this] {
        if (--settle_checks_left_ <= 0) {
            settle_timer_.stop();
        }
        KeepOnScreen();
    });

    OpenDialog1 = tolvek::MakeOpenDialog(this);
    SaveDialog1 = tolvek::MakeSaveDialog(this);

    tolvek::ApplyWindowFonts(*this, {Label5, Label6, Label8});
    for (QLabel* const label :
         {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9}) {
        label->adjustSize();
    }
    Edit1->setMaxLength(INT_MAX);
    ComboBox1->lineEdit()->setMaxLength(INT_MAX);
    // The box takes the text as typed: no completion from its list.
    ComboBox1->setCompleter(nullptr);

    // Connected only now, so that no handler runs while the layout is built.
    ConnectHandler(Button1, &QPushButton::clicked, &TForm1::Button1Click);
    ConnectHandler(Button2, &QPushButton::clicked, &TForm1::Button2Click);
    ConnectHandler(Button3, &QPushButton::clicked, &TForm1::Button3Click);
    ConnectHandler(Button4, &QPushButton::clicked, &TForm1::Button4Click);
    ConnectHandler(TrackBar1, &QSlider::valueChanged, &TForm1::TrackBar1Change);
    ConnectHandler(TrackBar2, &QSlider::valueChanged, &TForm1::TrackBar2Change);
    ConnectHandler(TrackBar3, &QSlider::valueChanged, &TForm1::TrackBar3Change);
    ConnectHandler(TrackBar4, &QSlider::valueChanged, &TForm1::TrackBar4Change);
    ConnectHandler(ComboBox1, &QComboBox::editTextChanged, &TForm1::ComboBox1Change);
}

template <typename Sender, typename Signal>
void TForm1::ConnectHandler(Sender* sender, Signal signal, void (TForm1::*handler)()) {
    connect(sender, signal, this,
            [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
}

void TForm1::RunHandler(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& failure) {
        ShowError(failure);
    }
    if (close_requested_ && !job_running_) {
        close_requested_ = false;
        close();
    }
}

void TForm1::ShowError(const std::exception& failure) {
    const std::string title =
        tolvek::ApplicationTitle(QCoreApplication::applicationFilePath().toStdString());
    QMessageBox box(QMessageBox::Critical, Text(title),
                    Text(tolvek::ErrorBoxText(tolvek::GermanText(failure))), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    tolvek::KeepLinesWhole(box);
    box.exec();
}

void TForm1::FormCreate() {
    settings_ = tolvek::GeneratorSettings{};
}

void TForm1::TrackBar1Change() {
    settings_.Tempo = TrackBar1->value();
    Label5->setText(Text(tolvek::TempoReadout(settings_.Tempo)));
    Label5->adjustSize();
}

void TForm1::TrackBar2Change() {
    settings_.Pitch = TrackBar2->value();
    Label6->setText(Text(tolvek::PitchReadout(settings_.Pitch)));
    Label6->adjustSize();
}

void TForm1::TrackBar3Change() {
    settings_.SineSeconds = TrackBar3->value();
    Label8->setText(Text(tolvek::SineSecondsReadout(settings_.SineSeconds)));
    Label8->adjustSize();
}

void TForm1::TrackBar4Change() {
    settings_.Amplitude = tolvek::AmplitudeFromVolume(TrackBar4->value());
}

void TForm1::ComboBox1Change() {
    settings_.SampleRate = tolvek::SampleRateFromText(ComboBox1->currentText().toStdString());
}

void TForm1::Button4Click() {
    close();
}

void TForm1::Button1Click() {
    const tolvek::CommandFocus focus(*Button1);
    const std::optional<std::string> text_path = ChoosePath(*OpenDialog1, last_open_path_);
    if (!text_path) {
        return;
    }
    const tolvek::JobScope job(job_running_, CommandButtons(), *this);
    tolvek::RenderTextFile(*text_path, tolvek::TextOutputPath(*text_path), settings_,
                           tolvek::WindowEventPump{},
                           [this](std::int32_t percent) { ProgressBar1->setValue(percent); });
}

void TForm1::Button2Click() {
    const tolvek::CommandFocus focus(*Button2);
    const std::optional<std::string> output_path = ChoosePath(*SaveDialog1, last_save_path_);
    if (!output_path) {
        return;
    }
    const tolvek::JobScope job(job_running_, CommandButtons(), *this);
    tolvek::RenderString(*output_path, Edit1->text().toStdString(), settings_);
}

void TForm1::Button3Click() {
    const tolvek::CommandFocus focus(*Button3);
    const std::optional<std::string> output_path = ChoosePath(*SaveDialog1, last_save_path_);
    if (!output_path) {
        return;
    }
    const tolvek::JobScope job(job_running_, CommandButtons(), *this);
    tolvek::RenderSineTone(*output_path, settings_, tolvek::WindowEventPump{});
}

std::optional<std::string> TForm1::ChoosePath(QFileDialog& dialog, QString& last_path) {
    tolvek::RereadFileList(dialog, last_path);
    tolvek::ShowLastChoice(dialog, last_path);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    tolvek::ClosePopups(dialog);
    if (!accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    last_path = dialog.selectedFiles().constFirst();
    return QFile::encodeName(last_path).toStdString();
}

std::vector<QPushButton*> TForm1::CommandButtons() const {
    return {Button1, Button2, Button3};
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (job_running_) {
        // The job completes its file first; the window closes when its command returns.
        close_requested_ = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Only the first show places the window; one restored from a minimize, or shown again,
// stays where the person left it, partly beyond the screen or not.
void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_before_) {
        return;
    }
    shown_before_ = true;
    FitOuterFrame();
    settle_checks_left_ = kSettleChecks;
    settle_timer_.start();
}

// Under some window managers the frame becomes known only once the window is active.
void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        FitOuterFrame();
    }
}

void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    FitOuterFrame();
}

// The layout gives the outer size; the frame's share is known only once the window
// system has framed the window, so the inner size is fitted at show and once more when the
// frame first becomes known, and never again after that, so a user's resize stays. Each
// time the whole frame is also kept on the screen.
void TForm1::FitOuterFrame() {
    if (windowHandle() == nullptr || (fitted_frame_ && !fitted_frame_->isNull()) ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        return;
    }
    const QMargins frame = windowHandle()->frameMargins();
    if (fitted_frame_ == frame) {
        return;
    }
    fitted_frame_ = frame;
    resize(kOuterFrame.width() - frame.left() - frame.right(),
           kOuterFrame.height() - frame.top() - frame.bottom());
    KeepOnScreen();
}

// A window larger than its screen, or placed partly beyond it (a large scale factor on a
// small screen), is moved and if need be made smaller, so that "Quitt" can be reached; a
// pixel is kept to spare where a scale factor rounds the frame's edges.
void TForm1::KeepOnScreen() {
    if (screen() == nullptr || windowHandle() == nullptr ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        return;
    }
    const QRect outer = frameGeometry();
    const int spare = devicePixelRatio() > 1.0 ? 1 : 0;
    const QRect available =
        screen()->availableGeometry().marginsRemoved(QMargins(spare, spare, spare, spare));
    const QRect fitted = tolvek::FitIntoScreen(outer, available);
    if (fitted != outer) {
        resize(size() - (outer.size() - fitted.size()));
        move(fitted.topLeft());
    }
}
