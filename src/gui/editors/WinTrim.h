#pragma once

#include "editing/TrimRules.h"
#include "engine/TFFPlayer.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class TEditorPlayback;
class TFileListModel;
class TTrackBar2;
class TVideoSurfaceWidget;

// The trim editor: the file plays in the window, a range slider with a start and an end
// thumb marks the part to convert, and Ok stores the start and length in the item and the
// length in the row's "Trimmed Length" column. The window is made once and shown again
// for each row.
//
// The marks name pictures exactly (the stream's own picture times): the start is the time
// of the first picture kept, the end where the last one kept ends. They are dragged,
// typed (h:mm:ss.mmm or seconds), or set at the playhead ("Set start", "Set end", keys I
// and O); with the range slider focused the arrow keys move the marked thumb a picture
// (with Shift a second). Playback runs from the start mark and pauses at the end mark, or
// loops.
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
    TTrackBar2 *RangeSlider() const { return m_trcPosition; }
    TEditorPlayback &Playback() const { return *m_playback; }
    TFFPlayer &Player() { return m_player; }
    QString StartText() const;
    QString EndText() const;
    QString KeptText() const;

    void done(int result) override;

public slots:
    void btnOkClick();
    void btnDefaultClick();
    void btnSetStartClick();
    void btnSetEndClick();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormShow();
    void FileOpened(int64_t duration);
    void RangeMouse(TTrimMouse kind, int x);
    void ShowMarks();
    bool StepMark(int direction, bool second);
    void SetStart(int64_t us);
    void SetEnd(int64_t us);
    void StartTyped();
    void EndTyped();
    void SelectEnd(bool end);
    void SnapMarks();
    void MakeKeys();

    TFFPlayer m_player;
    TFileListModel *m_model = nullptr;
    int m_row = -1;
    TTrimSlider m_slider;
    TTrimMarks m_marks;
    bool m_endSelected = false;
    bool m_playable = false; // the row's file opened: the marks are this row's
    int64_t m_startUs = 0;
    int64_t m_endUs = 0;

    TVideoSurfaceWidget *m_imgPreview;
    TEditorPlayback *m_playback;
    TTrackBar2 *m_trcPosition;
    QLineEdit *m_edtStart;
    QLineEdit *m_edtTrimLength;
    QLabel *m_lblKept;
    QCheckBox *m_chkLoop;
};
