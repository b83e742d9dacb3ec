#!/usr/bin/env python3
"""The Chinese string literals of the tool's code and how each reaches the translation system.

  literals.py list  [FILES...]   every Chinese literal that lupdate cannot see (file:line: text);
                                 exit status 1 when there is one
  literals.py wrap  FILES...     QStringLiteral("中文") -> QvTr::tr("中文") in FILES (adds the
                                 include of base/tr.h); prints what is left to do by hand
  literals.py ts    [TS]         the messages of the translation (default i18n/qvbench_en.ts)
                                 without a finished translation, or whose %1.. markers differ
                                 from the source's; exit status 1 when there is one

Without FILES: every .cpp/.h under src/ but the simulator (src/sim). A literal is seen when it is
an argument of QvTr::tr(...) or QT_TRANSLATE_NOOP("qvbench", ...); a line that carries the
comment "i18n: keep" is left out on purpose (texts shown alike in both languages).
"""
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
CJK = re.compile('[\u3400-\u9fff\uff00-\uffef\u3000-\u303f]')
HAN = re.compile('[\u3400-\u9fff]')


def sources():
    out = []
    for base, dirs, files in os.walk(os.path.join(ROOT, 'src')):
        if os.path.relpath(base, ROOT).split(os.sep)[:2] == ['src', 'sim']:
            continue
        for f in sorted(files):
            if f.endswith(('.cpp', '.h')):
                out.append(os.path.join(base, f))
    return sorted(out)


def tokens(text):
    """(start, end) of every string literal outside comments (raw strings included)."""
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            i = text.find('\n', i)
            if i < 0:
                return
        elif text.startswith('/*', i):
            i = text.find('*/', i + 2) + 2
            if i < 2:
                return
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            d = text.index('(', i + 2)
            delim = ')' + text[i + 2:d] + '"'
            e = text.index(delim, d) + len(delim)
            yield i + 1, e
            i = e
        elif c == '"':
            j = i + 1
            while text[j] != '"':
                j += 2 if text[j] == '\\' else 1
            yield i, j + 1
            i = j + 1
        elif c == "'":
            j = i + 1
            while text[j] != "'":
                j += 2 if text[j] == '\\' else 1
            i = j + 1
        else:
            i += 1


def groups(text):
    """Runs of adjacent literals: [(start, end)] per run."""
    run = []
    for s, e in tokens(text):
        if run and text[run[-1][1]:s].strip() == '':
            run.append((s, e))
        else:
            if run:
                yield run
            run = [(s, e)]
    if run:
        yield run


WRAPPERS = (re.compile(r'QvTr::tr\(\s*$'), re.compile(r'QT_TRANSLATE_NOOP\(\s*"qvbench"\s*,\s*$'))


def line_of(text, pos):
    return text.count('\n', 0, pos) + 1


def unseen(path):
    text = open(path, encoding='utf-8').read()
    lines = text.split('\n')
    for run in groups(text):
        lit = ''.join(text[s:e] for s, e in run)
        if not HAN.search(lit):
            continue
        before = text[max(0, run[0][0] - 80):run[0][0]]
        if any(w.search(before) for w in WRAPPERS):
            continue
        ln = line_of(text, run[0][0])
        if 'i18n: keep' in lines[ln - 1]:
            continue
        yield ln, lit


def cmd_list(files):
    bad = 0
    for p in files:
        for ln, lit in unseen(p):
            print(f'{os.path.relpath(p, ROOT)}:{ln}: {lit}')
            bad += 1
    return 1 if bad else 0


QSL = re.compile(r'QStringLiteral\(\s*$')


def cmd_wrap(files):
    for p in files:
        text = open(p, encoding='utf-8').read()
        edits = []
        for run in groups(text):
            lit = ''.join(text[s:e] for s, e in run)
            if not HAN.search(lit):
                continue
            before = text[:run[0][0]]
            m = re.search(r'QStringLiteral\(\s*$', before[-60:])
            after = text[run[-1][1]:]
            close = re.match(r'\s*\)', after)
            if m and close:
                start = run[0][0] - (len(before[-60:]) - m.start())
                edits.append((start, run[-1][1] + close.end(), 'QvTr::tr(' + text[run[0][0]:run[-1][1]] + ')'))
        if not edits:
            continue
        for s, e, r in reversed(edits):
            text = text[:s] + r + text[e:]
        if '#include "base/tr.h"' not in text:
            incs = list(re.finditer(r'^#include "[^"]+"\n', text, re.M))
            if incs:
                pos = incs[-1].end()
            else:
                pos = re.search(r'^#pragma once\n', text, re.M).end() if '#pragma once' in text else 0
            text = text[:pos] + '#include "base/tr.h"\n' + text[pos:]
        open(p, 'w', encoding='utf-8').write(text)
    return cmd_list(files)


def cmd_ts(path):
    import xml.etree.ElementTree as ET
    marker = re.compile(r'%\d+')
    bad = 0
    for ctx in ET.parse(path).getroot().iter('context'):
        for m in ctx.iter('message'):
            src = m.findtext('source') or ''
            tr = m.find('translation')
            text = (tr.text or '') if tr is not None else ''
            why = None
            if tr is None or tr.get('type') in ('unfinished', 'obsolete', 'vanished') or not text.strip():
                why = 'untranslated'
            elif sorted(set(marker.findall(src))) != sorted(set(marker.findall(text))):
                why = 'markers differ'
            elif ('&' in src.replace('&&', '')) != ('&' in text.replace('&&', '')):
                why = 'accelerator differs'
            if why:
                print(f'{why}: {src!r} -> {text!r}')
                bad += 1
    return 1 if bad else 0


def main(argv):
    if len(argv) < 2 or argv[1] not in ('list', 'wrap', 'ts'):
        print(__doc__)
        return 2
    if argv[1] == 'ts':
        return cmd_ts(argv[2] if len(argv) > 2 else os.path.join(ROOT, 'i18n', 'qvbench_en.ts'))
    files = [os.path.abspath(f) for f in argv[2:]] or sources()
    return cmd_list(files) if argv[1] == 'list' else cmd_wrap(files)


if __name__ == '__main__':
    sys.exit(main(sys.argv))
