#pragma once

#include <QImage>
#include <QWidget>

// A picture centred in the widget and scaled to fit it with its proportions kept.
class ProportionalPicture : public QWidget {
    Q_OBJECT

public:
    explicit ProportionalPicture(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};
