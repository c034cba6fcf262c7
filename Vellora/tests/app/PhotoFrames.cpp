/*
 * Paints one landscape and saves it as several JPEG files in a test's folder, given back as
 * frames. The picture is drawn once, so the frames differ in file name alone.
 */
#include "Vellora/tests/app/PhotoFrames.h"

#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

#include <string>

namespace vellora_testing {

std::vector<vellora::TimelapseFrame> writePhotoFrames(TemporaryFolder& files, int count)
{
    QImage image(1200, 800, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 800);
    sky.setColorAt(0, QColor(40, 90, 170));
    sky.setColorAt(1, QColor(250, 190, 120));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 230, 150));
    painter.drawEllipse(QPointF(850, 300), 70, 70);
    painter.setBrush(QColor(40, 80, 40));
    // The hill's ellipse spans y 560 to 1260, so the 800 high image shows just its upper part.
    painter.drawEllipse(QRectF(-300, 560, 1800, 700));
    painter.end();

    std::vector<vellora::TimelapseFrame> frames;
    for (int index = 0; index < count; ++index) {
        // The empty file gives the path that the image is then saved over.
        const std::string path = files.write("photos/photo-" + std::to_string(index) + ".jpg", "").string();
        image.save(QString::fromStdString(path), "JPEG", 90);
        frames.emplace_back(QUrl::fromLocalFile(QString::fromStdString(path)));
    }
    return frames;
}

} // namespace vellora_testing
