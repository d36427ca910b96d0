#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace tallyhost::registration {

// Where a captured picture goes: a patient's photo (pasien_m.foto, the key looked up from the
// request's id) or a signature picture (fotottd_m.foto, the key as the request gives it).
enum class PictureTable { PatientPhoto, Signature };

// The capture window the operator at the service's desk sees while choosing a picture file: a fixed
// window above all others titled "Foto", the picture box alone in view. Its buttons lie outside the
// visible area and do nothing but "Clear", which empties the picture box.
class CaptureWindow : public QWidget {
    Q_OBJECT
public:
    explicit CaptureWindow(PictureTable table, QWidget *parent = nullptr);

    QLabel *Image1() const { return m_image; }
    QPushButton *cmdClear() const { return m_cmdClear; }

    // Shows the picture, fitted to the box.
    void showPicture(const QImage &picture);

private:
    QLabel *m_image = nullptr;
    QPushButton *m_cmdClear = nullptr;
};

// A capture: the window shown, the file dialog until the operator chooses a file or cancels, the
// file's bytes stored unchanged into the row's foto in a transaction on a pooled connection of the
// capture's own, then read back into "tmp_lumens.jpg" in the drive root. Requests keep being served
// while the dialog waits. Returns "DONE" after a stored picture; throws AppError naming the reason
// when nothing was stored (cancelled, no picture, no row, the write failed, a capture already open),
// or when the read-back failed after the picture was stored.
QString capturePicture(PictureTable table, const QString &id);

// The capture windows as the desk's dispatcher calls them: "DONE", or an empty text on any failure.
struct frmFoto {
    static QString LoadForm(const QString &idPasien, const QString &p2, const QString &p3);
};
struct frmFotoTTD {
    static QString LoadForm(const QString &idFoto, const QString &p2, const QString &p3);
};

} // namespace tallyhost::registration
