#pragma once

#include "editing/CropRules.h"
#include "engine/TFFPlayer.h"
#include "gui/widgets/BackgroundWork.h"

#include <QDialog>
#include <QImage>
#include <QTimer>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class TEditorPlayback;
class TRectTracker;
class TVideoSurfaceWidget;
struct TlvFilesRecord;

// The crop and effects editor of one file: the whole picture on the left with the crop
// rectangle over it, the cropped and adjusted picture on the right (refreshed every
// 100 ms while the file plays), the four picture adjustments, and Ok to keep them.
//
// The Crop page takes the margins in video pixels, typed (even, kept in step with the
// rectangle), a ratio to keep, and finds black bars on a few pictures across the file
// (read on a thread of its own; its result comes back as a queued call).
//
// Threads: the player's hook copies each picture shown into m_frame on the player's
// presenter thread; the timer copies it out on the user-interface thread. m_frameLock
// guards m_frame and m_hasFrame, and each side holds it only for the copy. Everything
// else belongs to the user-interface thread.
class TfrmCrop : public QDialog
{
    Q_OBJECT
public:
    TfrmCrop(TlvFilesRecord &item, QWidget *parent = nullptr);
    ~TfrmCrop() override;

    // What the window shows, for tests.
    const QRect &PictureArea() const { return m_area; }
    const QSize &VideoSize() const { return m_video; }
    TRectTracker *Tracker() const { return m_tracker; }
    const TCropMargins &Margins() const { return m_margins; }
    const TCropMargins &Crop() const { return m_crop; }
    const QImage &OutputPicture() const { return m_output; }
    QString OutputSizeText() const;
    TEditorPlayback &Playback() const { return *m_playback; }
    TFFPlayer &Player() { return m_player; }
    QString BarsText() const;
    bool FindingBars() const { return m_barsWork.Running(); }

public slots:
    void Timer1Timer();
    void btnOkClick();
    void CropReset();
    void EffectReset();
    void btnFindBarsClick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void BuildControls();
    QWidget *BuildEffectPage();
    QWidget *BuildCropPage();
    void TrackerPressed();
    void TrackerMoved();
    void TrackerReleased();
    void MarginChanged(TCropSide side, int value);
    void RecomputeCrop();
    void ApplyVideoCrop(TCropMargins crop, TCropSide typed);
    void ShowCropBoxes();
    void RatioChosen();
    void BarsFound(const std::vector<QImage> &pictures);
    void StopFindingBars();
    double ChosenRatio() const;
    void ShowOutputSize();
    void CopyHookedPicture(const QImage &picture);
    void FillBox(QImage &box, QLabel *label, const QImage *picture);

    TlvFilesRecord &m_item;
    TFFPlayer m_player;
    bool m_opened = false;
    QRect m_area;
    QSize m_video;
    TCropMargins m_margins;
    TCropMargins m_accepted;
    TCropMargins m_crop;
    QRect m_pressed;
    QSize m_startSize;
    bool m_moveMode = false;
    bool m_guard = false;

    std::mutex m_frameLock;
    QImage m_frame;
    bool m_hasFrame = false;
    QImage m_tickFrame;
    QImage m_output;
    QSize m_shownSize; // the output box's shape when the format stretches the crop
    QImage m_previewBox;
    QImage m_outputBox;

    TVideoSurfaceWidget *m_surface;
    QWidget *m_imgPreviewBox;
    QLabel *m_imgPreview;
    TRectTracker *m_tracker;
    QLabel *m_imgOutput;
    QLabel *m_outputSize;
    TEditorPlayback *m_playback;
    QTabWidget *m_pageEdit;
    QSpinBox *m_spedUp;
    QSpinBox *m_spedLeft;
    QSpinBox *m_spedRight;
    QSpinBox *m_spedDown;
    QComboBox *m_cmbRatio;
    QPushButton *m_btnFindBars;
    QLabel *m_lblBars;
    TBackgroundWork m_barsWork;
    std::shared_ptr<std::vector<QImage>> m_barPictures;
    QSlider *m_trcBrightness;
    QSlider *m_trcContrast;
    QSlider *m_trcSaturation;
    QSlider *m_trcExposure;
    QSpinBox *m_spedtBrightness;
    QSpinBox *m_spedtContrast;
    QSpinBox *m_spedtSaturation;
    QSpinBox *m_spedtExposure;
    QTimer m_timer1;
};
