#include "qt/links/qtserialport.h"

#include <QByteArray>
#include <QString>

namespace halvane {

QtSerialPort::QtSerialPort(QObject *parent) : QObject(parent) {
  connect(&port_, &QSerialPort::readyRead, this, &QtSerialPort::readAvailable);
  connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialPort::handleError);
}

QtSerialPort::~QtSerialPort() {
  // No listener may run while the owner is being destroyed.
  bytesListener_ = nullptr;
  lostListener_ = nullptr;
  port_.close();
}

void QtSerialPort::setPortName(const std::string &name) {
  portName_ = name;
  // A new name takes effect at the next open; an open port keeps its device.
  if (!port_.isOpen()) port_.setPortName(QString::fromStdString(name));
}

void QtSerialPort::setBaudRate(int baudRate) {
  baudRate_ = baudRate;
  if (!port_.isOpen()) port_.setBaudRate(baudRate);
}

bool QtSerialPort::open(std::string &errorText) {
  errorText.clear();
  if (port_.isOpen()) return true;
  if (!isOpenablePortName(portName_)) {
    errorText = "no port chosen";
    return false;
  }
  port_.setPortName(QString::fromStdString(portName_));
  port_.setBaudRate(baudRate_);
  port_.setDataBits(QSerialPort::Data8);
  port_.setParity(QSerialPort::NoParity);
  port_.setStopBits(QSerialPort::OneStop);
  port_.setFlowControl(QSerialPort::NoFlowControl);
  if (!port_.open(QIODevice::ReadOnly)) {
    errorText = port_.errorString().toStdString();
    port_.clearError();
    return false;
  }
  return true;
}

void QtSerialPort::close() {
  if (port_.isOpen()) port_.close();
  port_.clearError();
}

bool QtSerialPort::isOpen() const { return port_.isOpen(); }

void QtSerialPort::readAvailable() {
  const QByteArray bytes = port_.readAll();
  if (bytes.isEmpty() || !bytesListener_) return;
  bytesListener_(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void QtSerialPort::handleError(QSerialPort::SerialPortError error) {
  // Errors of a failed open are returned by open() itself; a timeout is no failure.
  if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError) return;
  if (!port_.isOpen()) return;
  const std::string reason = port_.errorString().toStdString();
  port_.close();
  port_.clearError();
  if (lostListener_) lostListener_(reason);
}

}  // namespace halvane
