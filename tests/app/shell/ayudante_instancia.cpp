// Another running copy of the program for the single-instance tests: takes the instance of the
// folder given as argument, says whether it got it, and holds it until its input closes.
#include "app/shell/InstanciaUnica.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    const bool tomada = InstanciaUnica::Adquirir(QString::fromLocal8Bit(argv[1]));
    std::cout << (tomada ? "tomada" : "ocupada") << std::endl;
    std::string linea;
    while (std::getline(std::cin, linea)) {
    }
    return 0;
}
