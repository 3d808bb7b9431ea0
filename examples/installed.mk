# Builds the examples against the installed QUORVEX (pkg-config finds it):
#   cp -r /usr/share/doc/quorvex/examples ~/quorvex-examples
#   make -C ~/quorvex-examples
# then run e.g. ~/quorvex-examples/menus/menus in a terminal.
CC ?= cc
CXX ?= c++
PKG_CONFIG ?= pkg-config
QUORVEX_CFLAGS = $(shell $(PKG_CONFIG) --cflags quorvex)
QUORVEX_LIBS = $(shell $(PKG_CONFIG) --libs quorvex)
DOS_CFLAGS = $(shell $(PKG_CONFIG) --cflags quorvex-dos)
DOS_LIBS = $(shell $(PKG_CONFIG) --libs quorvex-dos)

PROGRAMS = forms/forms menus/menus dos/bildschm dos/konsole dos/dosgoto dos/menue

all: $(PROGRAMS)

forms/forms: forms/forms.cpp
	$(CXX) -std=c++20 $(CXXFLAGS) $(QUORVEX_CFLAGS) -o $@ $< $(LDFLAGS) $(QUORVEX_LIBS)

menus/menus: menus/menus.cpp
	$(CXX) -std=c++20 $(CXXFLAGS) $(QUORVEX_CFLAGS) -o $@ $< $(LDFLAGS) $(QUORVEX_LIBS)

# Programs written for DOS, compiled unchanged as C with the porting kit.
dos/%: dos/%.c
	$(CC) -std=c99 $(CFLAGS) $(DOS_CFLAGS) -o $@ $< $(LDFLAGS) $(DOS_LIBS)

clean:
	rm -f $(PROGRAMS)

.PHONY: all clean
