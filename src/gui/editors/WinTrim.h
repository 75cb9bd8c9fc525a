#pragma once

#include "editing/TrimRules.h"
#include "engine/TFFPlayer.h"

#include <QDialog>

class QLineEdit;
class TEditorPlayback;
class TFileListModel;
class TTrackBar2;
class TVideoSurfaceWidget;

// The trim editor: the file plays in the window, a range slider with a start and an end
// thumb marks the part to convert (whole seconds), and Ok stores the start and length in
// the item and the length in the row's "Trimmed Length" column. The window is made once
// and shown again for each row.
//
// Everything here runs on the user-interface thread, the player's events included.
class TfrmTrim : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTrim(QWidget *parent = nullptr);
    ~TfrmTrim() override;

    // The row the editor works on (read when the window shows).
    void SetRow(TFileListModel &model, int row);
    // Shows the editor for a row of the list, modally; the result of the dialog.
    int EditRow(TFileListModel &model, int row);

    const TTrimMarks &Marks() const { return m_marks; }
    const TTrimSlider &SliderGeometry() const { return m_slider; }
    TTrackBar2 *RangeSlider() const { return m_trcPosition; }
    TEditorPlayback &Playback() const { return *m_playback; }
    TFFPlayer &Player() { return m_player; }
    QString StartText() const;
    QString EndText() const;

    void done(int result) override;

public slots:
    void btnOkClick();
    void btnDefaultClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormShow();
    void FileOpened(int64_t duration);
    void RangeMouse(TTrimMouse kind, int x);
    void ShowMarks();
    void StepMark(int direction, bool frame);

    TFFPlayer m_player;
    TFileListModel *m_model = nullptr;
    int m_row = -1;
    TTrimSlider m_slider;
    TTrimMarks m_marks;
    bool m_endSelected = false;
    bool m_playable = false; // the row's file opened: the marks are this row's

    TVideoSurfaceWidget *m_imgPreview;
    TEditorPlayback *m_playback;
    TTrackBar2 *m_trcPosition;
    QLineEdit *m_edtStart;
    QLineEdit *m_edtTrimLength;
};
