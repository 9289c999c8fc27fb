#pragma once

#include <QFileDialog>
#include <QMargins>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "synth/settings/generator_settings.h"
#include "ui_Unit1.h"

// The program's one window. Its components come from the layout in Unit1.ui; the two file
// dialogs are its own members and live as long as it does.
class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    QFileDialog* OpenDialog1;
    QFileDialog* SaveDialog1;

    // Sets the defaults of the settings; runs once, after the layout is built and before
    // the window is shown.
    void FormCreate();

    void Button1Click();  // "Text in Wave"
    void Button2Click();  // "Zeichen in Wave"
    void Button3Click();  // "Sinuston"
    void Button4Click();  // "Quitt"
    void TrackBar1Change();
    void TrackBar2Change();
    void TrackBar3Change();
    void ComboBox1Change();
    void TrackBar4Change();

    const tolvek::GeneratorSettings& Settings() const { return settings_; }

    // The window's default error handling: the error box for a failure that left a handler.
    void ShowError(const std::exception& failure);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    template <typename Sender, typename Signal>
    void ConnectHandler(Sender* sender, Signal signal, void (TForm1::*handler)());

    // Every handler runs through here, so that no exception reaches Qt's event loop and a
    // close request made during a job is carried out once the job is over.
    void RunHandler(const std::function<void()>& handler) noexcept;

    std::optional<std::string> ChoosePath(QFileDialog& dialog, QString& last_path);
    std::vector<QPushButton*> CommandButtons() const;
    void FitOuterFrame();
    void KeepOnScreen();

    tolvek::GeneratorSettings settings_;
    bool job_running_ = false;
    bool close_requested_ = false;
    QString last_open_path_;
    QString last_save_path_;  // shared by both save commands
    std::optional<QMargins> fitted_frame_;
    // Checks the frame against the screen for a short while after showing, since a window
    // manager may place or size the window only after the first fit.
    QTimer settle_timer_;
    int settle_checks_left_ = 0;
    bool shown_before_ = false;
};
