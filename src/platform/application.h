// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The application object, made as the platform needs it made: with what must be settled
// before Qt starts (which window system, which accessibility bridge), what Qt's start may
// fail at (no display), and what must follow once it runs. Each platform has one such unit.

#include <QApplication>

#include <memory>

/// Makes the application object of the platform's Qt. Qt keeps argc by reference: it must
/// outlive the application.
std::unique_ptr<QApplication> MakeApplication(int &argc, char **argv);
