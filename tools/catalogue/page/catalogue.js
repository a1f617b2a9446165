// The catalogue page: the movies of data/page-*.js, one row (or card) each,
// made only while the row is in view, sorted by any column and filtered by
// text.  Every text of a movie reaches the page as textContent or as an
// attribute value set here, never as markup.
(function () {
  'use strict';

  // ---- Loading ------------------------------------------------------------

  // The only script files the page ever asks for.  Under the page's trusted
  // types this policy is the one way to name a script, so no other file can
  // be made to run, not even one beside the catalogue.
  const DATA_FILE = /^data\/(?:manifest|page-[0-9]{6})\.js$/;
  function dataFileUrl(url) {
    if (!DATA_FILE.test(url)) throw new TypeError('not a data file of the catalogue: ' + url);
    return url;
  }
  const policy = window.trustedTypes
    ? window.trustedTypes.createPolicy('avimemo-catalogue', { createScriptURL: dataFileUrl })
    : { createScriptURL: dataFileUrl };

  function pageFile(index) {
    return 'data/page-' + String(index).padStart(6, '0') + '.js';
  }

  // Runs the data file, then done(true) or, when it could not be read,
  // done(false).
  function loadScript(file, done) {
    const script = document.createElement('script');
    script.src = policy.createScriptURL(file);
    script.onload = function () { script.remove(); done(true); };
    script.onerror = function () { script.remove(); done(false); };
    document.head.appendChild(script);
  }

  const state = {
    manifest: null,
    movies: [],     // every movie read so far, in the catalogue's order
    view: [],       // the movies shown, in the order shown
    expecting: -1,  // the data page being read: the only one page() takes
    failed: '',
    sortKey: 'order',
    sortDir: 1,
    terms: [],      // the filter's words, folded
  };

  // The data files call these two.
  window.AvimemoCatalogue = Object.freeze({
    manifest: function (manifest) {
      if (state.manifest === null && manifest && typeof manifest === 'object') {
        state.manifest = manifest;
      }
    },
    page: function (index, rows) {
      if (index !== state.expecting || !Array.isArray(rows)) return;
      state.expecting = -1;
      const added = [];
      for (const row of rows) {
        const movie = record(row, state.movies.length);
        state.movies.push(movie);
        added.push(movie);
      }
      addToView(added);
    },
  });

  function start() {
    loadScript('data/manifest.js', function (loaded) {
      const manifest = state.manifest;
      if (!loaded || manifest === null) {
        state.failed = 'This catalogue is unfinished or damaged: its list of movies (data/manifest.js) did not load.';
        showStatus();
        return;
      }
      const title = text(manifest.title);
      if (title) {
        document.title = title;
        byId('title').textContent = title;
      }
      const geojson = text(manifest.geojson);
      if (geojson && isLocalReference(geojson)) byId('geojson').setAttribute('href', geojson);
      else byId('geojson').hidden = true;
      loadPages(0, count(manifest.pages));
    });
  }

  function loadPages(index, pages) {
    if (index >= pages) {
      showStatus();
      return;
    }
    state.expecting = index;
    loadScript(pageFile(index), function (loaded) {
      if (!loaded || state.expecting === index) {
        state.expecting = -1;
        state.failed = 'Data page ' + (index + 1) + ' of ' + pages + ' (' + pageFile(index) +
          ') did not load: the catalogue is damaged, and shows the movies before it.';
        showStatus();
        return;
      }
      showStatus();
      loadPages(index + 1, pages);
    });
  }

  // ---- A movie --------------------------------------------------------------

  function text(value) { return typeof value === 'string' ? value : null; }
  function number(value) { return typeof value === 'number' && isFinite(value) ? value : null; }
  function count(value) { return Number.isInteger(value) && value > 0 ? value : 0; }
  function present(value) { return value !== null && value !== ''; }

  // A URL that stays on the disk: a file: URL, or a relative one that names
  // no host ("//host/..." would be a share on the network).
  function isLocalReference(url) {
    const scheme = /^([a-z][a-z0-9+.-]*):/i.exec(url);
    if (scheme !== null) return scheme[1].toLowerCase() === 'file';
    return !/^[/\\]{2}/.test(url);
  }

  // A picture's URL as the writer makes them: below thumbs/, with no step
  // up (a dot segment, even an encoded one) and no backslash.
  function isPictureReference(url) {
    return /^thumbs\/./.test(url) && !/(^|\/)\.\.?(\/|$)|%2e|\\/i.test(url);
  }

  const AUDIO_CODECS = {
    0x0001: 'PCM', 0x0002: 'MS ADPCM', 0x0003: 'IEEE float', 0x0006: 'A-law', 0x0007: 'µ-law',
    0x0011: 'IMA ADPCM', 0x0031: 'GSM 6.10', 0x0050: 'MPEG audio', 0x0055: 'MP3',
    0x00FF: 'AAC', 0x2000: 'AC-3', 0x2001: 'DTS',
  };

  // The format tag's name where it is a common one, else its number.
  function audioName(tag, withNumber) {
    if (!Number.isInteger(tag)) return null;
    const hex = '0x' + tag.toString(16).toUpperCase().padStart(4, '0');
    if (!AUDIO_CODECS[tag]) return hex;
    return withNumber ? AUDIO_CODECS[tag] + ' (' + hex + ')' : AUDIO_CODECS[tag];
  }

  // The barcode fields: one list per chain (or, without chains, per item),
  // and where a chain goes on in another one's items, that item's number.
  function barcodeChains(memo) {
    const chains = [];
    const fieldsOf = function (list) {
      return Array.isArray(list) ? list.filter(function (f) { return typeof f === 'string'; }) : [];
    };
    if (Array.isArray(memo.Chains)) {
      for (const chain of memo.Chains) {
        if (!chain || typeof chain !== 'object') continue;
        const fields = fieldsOf(chain.Fields);
        const continuesAt = Number.isInteger(chain.ContinuesAt) ? chain.ContinuesAt : null;
        if (fields.length > 0 || continuesAt !== null) chains.push({ fields: fields, continuesAt: continuesAt });
      }
    } else if (Array.isArray(memo.Items)) {
      for (const item of memo.Items) {
        const fields = item && typeof item === 'object' ? fieldsOf(item.Fields) : [];
        if (fields.length > 0) chains.push({ fields: fields, continuesAt: null });
      }
    }
    return chains;
  }

  function record(row, order) {
    row = row && typeof row === 'object' ? row : {};
    const m = row.movie && typeof row.movie === 'object' ? row.movie : {};
    const memo = m.Memo && typeof m.Memo === 'object' ? m.Memo : {};
    const memo1 = text(memo.Text1) !== null ? text(memo.Text1) : text(m.MemoText1);
    const memo2 = text(memo.Text2) !== null ? text(memo.Text2) : text(m.MemoText2);
    const link = text(row.link);
    const picture = text(row.picture);
    const r = {
      order: order,
      file: text(m.SourceFile) || '',
      link: link !== null && link !== '' && isLocalReference(link) ? link : null,
      picture: picture !== null && isPictureReference(picture) ? picture : null,
      noPicture: text(row.noPicture),
      date: text(m.DateTimeOriginal),
      dateText: text(m.DateTimeText),
      duration: number(m.Duration),
      frameRate: number(m.FrameRate),
      width: number(m.ImageWidth),
      height: number(m.ImageHeight),
      video: text(m.VideoCodec) !== null ? text(m.VideoCodec).trim() : null,
      audio: audioName(m.AudioCodec, false),
      audioTag: audioName(m.AudioCodec, true),
      channels: number(m.NumChannels),
      sampleRate: number(m.SampleRate),
      artist: text(m.Artist),
      comment: text(m.UserComment),
      memo1: memo1,
      memo2: memo2,
      chains: barcodeChains(memo),
      lat: number(m.GPSLatitude),
      lon: number(m.GPSLongitude),
      warning: text(m.Warning),
      error: text(m.Error),
      search: null,
    };
    const slash = Math.max(r.file.lastIndexOf('/'), r.file.lastIndexOf('\\'));
    r.name = r.file.slice(slash + 1);
    r.folder = r.file.slice(0, slash + 1);
    return r;
  }

  // ---- What a cell shows --------------------------------------------------------

  function dateParts(r) {
    if (r.date !== null) {
      const t = r.date.indexOf('T');
      return t < 0 ? [r.date, ''] : [r.date.slice(0, t), r.date.slice(t + 1)];
    }
    return null;
  }

  function durationText(seconds) {
    if (seconds === null) return '';
    if (seconds < 60) return (Math.round(seconds * 10) / 10) + ' s';
    const whole = Math.round(seconds);
    const h = Math.floor(whole / 3600), m = Math.floor(whole / 60) % 60, s = whole % 60;
    const two = function (n) { return String(n).padStart(2, '0'); };
    return h > 0 ? h + ':' + two(m) + ':' + two(s) : m + ':' + two(s);
  }

  function sizeText(r) {
    return r.width !== null && r.height !== null ? r.width + ' × ' + r.height : '';
  }

  function audioDetails(r) {
    if (r.audioTag === null) return '';
    const parts = [r.audioTag];
    if (r.channels !== null) parts.push(r.channels === 1 ? '1 channel' : r.channels + ' channels');
    if (r.sampleRate !== null) parts.push(r.sampleRate + ' Hz');
    return parts.join(', ');
  }

  function hasPosition(r) { return r.lat !== null && r.lon !== null; }

  function positionText(r) {
    if (!hasPosition(r)) return r.lat !== null ? 'latitude ' + r.lat + ' only' : '';
    const six = function (v) { return String(Number(v.toFixed(6))); };
    return six(r.lat) + ', ' + six(r.lon);
  }

  // geo:LAT,LON with the degrees as the movie's object gives them; none for
  // a position no map has.
  function geoUrl(r) {
    if (!hasPosition(r) || Math.abs(r.lat) > 90 || Math.abs(r.lon) > 180) return null;
    return 'geo:' + String(r.lat) + ',' + String(r.lon);
  }

  function memoText(r) {
    return [r.memo1, r.memo2].filter(present).join(' · ');
  }

  function searchText(r) {
    if (r.search === null) {
      const parts = [r.file, r.date, r.date !== null ? r.date.replace('T', ' ') : null, r.dateText,
        durationText(r.duration), sizeText(r), r.video, r.audio, r.artist, r.comment, r.memo1, r.memo2,
        positionText(r), r.warning, r.error, r.noPicture];
      for (const chain of r.chains) parts.push(chain.fields.join(' '));
      r.search = fold(parts.filter(present).join('\n'));
    }
    return r.search;
  }

  function fold(s) { return s.normalize('NFKC').toLowerCase(); }

  // ---- Columns and order ----------------------------------------------------------

  // kind: 'number' compares numbers, 'code' strings as they are (ISO dates,
  // FourCCs), 'text' strings as a reader would (case aside, digits by value).
  const COLUMNS = [
    { key: 'picture', label: 'Picture' },
    { key: 'file', label: 'File', kind: 'text', value: function (r) { return r.file; } },
    { key: 'date', label: 'Date and time', kind: 'code', value: function (r) { return r.date; } },
    { key: 'duration', label: 'Duration', kind: 'number', value: function (r) { return r.duration; } },
    { key: 'size', label: 'Image size', kind: 'number',
      value: function (r) { return r.width !== null && r.height !== null ? r.width * r.height : null; } },
    { key: 'codecs', label: 'Codecs', kind: 'text',
      value: function (r) { return [r.video, r.audio].filter(present).join(' '); } },
    { key: 'artist', label: 'Artist', kind: 'text', value: function (r) { return r.artist; } },
    { key: 'comment', label: 'User comment', kind: 'text', value: function (r) { return r.comment; } },
    { key: 'memo', label: 'Memo', kind: 'text', value: memoText },
    { key: 'barcodes', label: 'Barcodes', kind: 'text',
      value: function (r) { return r.chains.length ? r.chains[0].fields.join(' ') : null; } },
    { key: 'position', label: 'Position', kind: 'number', value: function (r) { return hasPosition(r) ? r.lat : null; } },
    { key: 'notes', label: 'Warning or error', kind: 'text',
      value: function (r) { return r.error !== null ? r.error : r.warning; } },
  ];
  const SORTABLE = COLUMNS.filter(function (c) { return c.value; });

  const collator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });

  // Movies without the value come last either way; ties keep the
  // catalogue's order.
  function comparer() {
    const dir = state.sortDir;
    if (state.sortKey === 'order') return function (a, b) { return (a.order - b.order) * dir; };
    const column = SORTABLE.find(function (c) { return c.key === state.sortKey; });
    const compare = column.kind === 'number' ? function (x, y) { return x - y; }
      : column.kind === 'code' ? function (x, y) { return x < y ? -1 : x > y ? 1 : 0; }
        : collator.compare;
    const key = 'sort_' + column.key;
    const value = function (r) {
      if (!(key in r)) r[key] = column.value(r);
      return r[key];
    };
    return function (a, b) {
      const x = value(a), y = value(b);
      const xNone = !present(x), yNone = !present(y);
      if (xNone || yNone) return xNone === yNone ? a.order - b.order : xNone ? 1 : -1;
      return compare(x, y) * dir || a.order - b.order;
    };
  }

  function matches(r) {
    const s = searchText(r);
    return state.terms.every(function (t) { return s.includes(t); });
  }

  function rebuildView() {
    const shown = state.terms.length ? state.movies.filter(matches) : state.movies.slice();
    if (state.sortKey !== 'order' || state.sortDir !== 1) shown.sort(comparer());
    state.view = shown;
    render();
    showStatus();
  }

  // A new page's movies, merged into the order shown.
  function addToView(added) {
    const fresh = state.terms.length ? added.filter(matches) : added;
    if (state.sortKey === 'order' && state.sortDir === 1) {
      for (const r of fresh) state.view.push(r);
    } else if (fresh.length > 0) {
      const cmp = comparer();
      fresh.sort(cmp);
      const old = state.view, merged = new Array(old.length + fresh.length);
      let i = 0, j = 0, k = 0;
      while (i < old.length && j < fresh.length) merged[k++] = cmp(fresh[j], old[i]) < 0 ? fresh[j++] : old[i++];
      while (i < old.length) merged[k++] = old[i++];
      while (j < fresh.length) merged[k++] = fresh[j++];
      state.view = merged;
    }
    render();
  }

  // ---- The rows ----------------------------------------------------------------------

  function byId(id) { return document.getElementById(id); }

  function element(tag, className, content) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (content !== undefined && content !== null) e.textContent = content;
    return e;
  }

  // Sets the text and the hover title of an element; hidden when empty.
  function setText(e, value) {
    const t = value === null || value === undefined ? '' : String(value);
    e.textContent = t;
    if (t) e.setAttribute('title', t); else e.removeAttribute('title');
  }

  function chainElements(chains, limit) {
    const out = [];
    for (const chain of chains.slice(0, limit)) {
      const line = element('div', 'chain');
      for (const field of chain.fields) {
        const f = element('span', field === '' ? 'field empty' : 'field', field);
        if (field === '') f.setAttribute('title', 'an empty field');
        line.appendChild(f);
      }
      if (chain.continuesAt !== null) {
        line.appendChild(element('span', 'continues', '→ item ' + chain.continuesAt));
      }
      out.push(line);
    }
    return out;
  }

  function makeRow() {
    const row = element('div', 'row');
    row.setAttribute('role', 'row');
    row.tabIndex = 0;
    const cells = {};
    for (const column of COLUMNS) {
      const cell = element('div', 'cell ' + column.key);
      cell.setAttribute('role', 'cell');
      cell.dataset.label = column.label;
      row.appendChild(cell);
      cells[column.key] = cell;
    }
    const box = cells.picture;
    const img = element('img');
    img.alt = '';
    img.loading = 'lazy';
    img.decoding = 'async';
    img.addEventListener('error', function () { box.classList.add('broken'); });
    img.addEventListener('load', function () { box.classList.remove('broken'); });
    const none = element('span', 'nopicture');
    box.append(img, none);

    const name = element('a', 'name');
    const folder = element('span', 'folder');
    cells.file.append(name, folder);
    const day = element('span', 'day'), time = element('span', 'time');
    cells.date.append(day, time);
    const video = element('span', 'video'), audio = element('span', 'audio');
    cells.codecs.append(video, audio);
    const text1 = element('span', 'text1'), text2 = element('span', 'text2');
    cells.memo.append(text1, text2);
    const geo = element('a', 'geo');
    cells.position.append(geo);
    const error = element('span', 'error'), warning = element('span', 'warning');
    cells.notes.append(error, warning);
    const values = {};
    for (const key of ['duration', 'size', 'artist', 'comment']) {
      values[key] = element('span', 'value');
      cells[key].append(values[key]);
    }

    row.avimemo = { record: null, cells: cells, img: img, none: none, name: name, folder: folder,
      day: day, time: time, video: video, audio: audio, text1: text1, text2: text2, geo: geo,
      error: error, warning: warning, values: values };
    row.addEventListener('click', function (event) {
      if (event.target.closest('a')) return;
      showDetails(row.avimemo.record);
    });
    row.addEventListener('keydown', function (event) {
      if (event.key === 'Enter' && !event.target.closest('a')) showDetails(row.avimemo.record);
    });
    return row;
  }

  function setLink(a, url, words) {
    a.textContent = words;
    if (url !== null) a.setAttribute('href', url); else a.removeAttribute('href');
    if (words) a.setAttribute('title', words); else a.removeAttribute('title');
  }

  function fill(row, r) {
    const p = row.avimemo;
    p.record = r;
    const c = p.cells;
    row.classList.toggle('failed', r.error !== null);
    row.classList.toggle('warned', r.warning !== null);

    const box = c.picture;
    box.classList.remove('broken');
    if (r.picture !== null) {
      box.classList.remove('none');
      if (p.img.getAttribute('src') !== r.picture) p.img.setAttribute('src', r.picture);
      p.img.alt = 'Picture of ' + r.name;
      p.none.textContent = '';
    } else {
      box.classList.add('none');
      p.img.removeAttribute('src');
      p.img.alt = '';
      setText(p.none, r.noPicture || 'No picture');
    }

    setLink(p.name, r.link, r.name);
    setText(p.folder, r.folder);
    const parts = dateParts(r);
    setText(p.day, parts ? parts[0] : r.dateText);
    setText(p.time, parts ? parts[1] : '');
    c.date.classList.toggle('unread', parts === null && r.dateText !== null);
    setText(p.values.duration, durationText(r.duration));
    setText(p.values.size, sizeText(r));
    setText(p.video, r.video);
    setText(p.audio, r.audio);
    setText(p.values.artist, r.artist);
    setText(p.values.comment, r.comment);
    setText(p.text1, r.memo1);
    setText(p.text2, r.memo2);
    c.barcodes.replaceChildren.apply(c.barcodes, chainElements(r.chains, 4));
    setLink(p.geo, geoUrl(r), positionText(r));
    setText(p.error, r.error);
    setText(p.warning, r.warning);
    for (const key in c) {
      if (key !== 'picture') c[key].classList.toggle('blank', c[key].textContent === '');
    }
  }

  const rowsBox = byId('rows');
  const table = byId('table');
  const live = new Map();  // index in the view -> row element
  const spare = [];
  const OVERSCAN = 4;
  let rowHeight = 136;
  let pending = false;

  function measure() {
    const h = parseFloat(getComputedStyle(rowsBox).getPropertyValue('--row-height'));
    rowHeight = h > 0 ? h : 136;
    const top = document.querySelector('.bar');
    document.documentElement.style.setProperty('--bar-height', top.offsetHeight + 'px');
  }

  // Rows for the part of the view that is on the screen, and a few beyond;
  // the rest of the view is only the height it would take.
  function render() {
    const total = state.view.length;
    rowsBox.style.height = total * rowHeight + 'px';
    table.setAttribute('aria-rowcount', String(total + 1));
    byId('empty').hidden = total > 0 || state.movies.length === 0;
    const top = rowsBox.getBoundingClientRect().top;
    const first = Math.max(0, Math.floor(-top / rowHeight) - OVERSCAN);
    const last = Math.min(total, Math.ceil((window.innerHeight - top) / rowHeight) + OVERSCAN);
    for (const [index, row] of live) {
      if (index < first || index >= last) {
        live.delete(index);
        row.remove();
        spare.push(row);
      }
    }
    for (let i = first; i < last; ++i) {
      let row = live.get(i);
      if (!row) {
        row = spare.pop() || makeRow();
        live.set(i, row);
        rowsBox.appendChild(row);
      }
      if (row.avimemo.record !== state.view[i]) fill(row, state.view[i]);
      row.style.transform = 'translateY(' + i * rowHeight + 'px)';
      row.setAttribute('aria-rowindex', String(i + 2));
    }
  }

  function scheduleRender() {
    if (pending) return;
    pending = true;
    window.requestAnimationFrame(function () {
      pending = false;
      render();
    });
  }

  // ---- Heading, sorting, filtering, status ------------------------------------------

  const sortSelect = byId('sort');
  const direction = byId('direction');
  const headButtons = {};

  function buildControls() {
    const head = byId('head');
    for (const column of COLUMNS) {
      const cell = element('div', 'cell ' + column.key);
      cell.setAttribute('role', 'columnheader');
      if (column.value) {
        const button = element('button', 'sort-button', column.label);
        button.type = 'button';
        button.dataset.key = column.key;
        button.addEventListener('click', function () {
          if (state.sortKey === column.key) setSort(column.key, -state.sortDir);
          else setSort(column.key, 1);
        });
        cell.appendChild(button);
        headButtons[column.key] = cell;
      } else {
        cell.textContent = column.label;
      }
      head.appendChild(cell);
    }
    const order = element('option', null, 'Order read');
    order.value = 'order';
    sortSelect.appendChild(order);
    for (const column of SORTABLE) {
      const option = element('option', null, column.label);
      option.value = column.key;
      sortSelect.appendChild(option);
    }
    sortSelect.addEventListener('change', function () { setSort(sortSelect.value, 1); });
    direction.addEventListener('click', function () { setSort(state.sortKey, -state.sortDir); });

    const filter = byId('filter');
    let timer = 0;
    filter.addEventListener('input', function () {
      window.clearTimeout(timer);
      timer = window.setTimeout(function () { setFilter(filter.value); }, 120);
    });
    filter.addEventListener('keydown', function (event) {
      if (event.key === 'Enter') {
        window.clearTimeout(timer);
        setFilter(filter.value);
      }
    });
    showSort();
  }

  function showSort() {
    sortSelect.value = state.sortKey;
    direction.textContent = state.sortDir === 1 ? '▲' : '▼';
    direction.setAttribute('aria-label', state.sortDir === 1 ? 'Ascending; reverse the order' : 'Descending; reverse the order');
    for (const key in headButtons) {
      const cell = headButtons[key];
      if (key === state.sortKey) cell.setAttribute('aria-sort', state.sortDir === 1 ? 'ascending' : 'descending');
      else cell.removeAttribute('aria-sort');
    }
  }

  function setSort(key, dir) {
    state.sortKey = key;
    state.sortDir = dir;
    showSort();
    rebuildView();
  }

  function setFilter(value) {
    const terms = fold(value).split(/\s+/).filter(function (t) { return t !== ''; });
    if (terms.join(' ') === state.terms.join(' ')) return;
    state.terms = terms;
    rebuildView();
  }

  const numbers = new Intl.NumberFormat();

  function moviesText(n) { return numbers.format(n) + (n === 1 ? ' movie' : ' movies'); }

  function showStatus() {
    const status = byId('status');
    const total = state.manifest ? count(state.manifest.movies) : 0;
    const read = state.movies.length;
    let words;
    if (state.failed) {
      words = state.failed;
    } else if (state.manifest === null) {
      words = 'Loading…';
    } else if (read < total) {
      words = 'Loading… ' + numbers.format(read) + ' of ' + moviesText(total);
    } else {
      words = total === 0 ? 'No movies' : moviesText(total);
    }
    if (state.terms.length && !state.failed) {
      words += ' · ' + numbers.format(state.view.length) + ' shown';
    }
    status.textContent = words;
    status.classList.toggle('failed', state.failed !== '');
    // Busy while pages are still to come.
    table.setAttribute('aria-busy', String(!state.failed && (state.manifest === null || read < total)));
  }

  // ---- Details of one movie ------------------------------------------------------------

  const details = byId('details');

  function addDetail(list, label, content) {
    if (content === null || content === undefined || content === '') return;
    const dt = element('dt', null, label);
    const dd = element('dd');
    if (typeof content === 'string') dd.textContent = content;
    else dd.append.apply(dd, Array.isArray(content) ? content : [content]);
    list.append(dt, dd);
  }

  function showDetails(r) {
    if (!r) return;
    byId('details-title').textContent = r.name || r.file;
    const picture = byId('details-picture');
    if (r.picture !== null) {
      const img = element('img');
      img.alt = 'Picture of ' + r.name;
      img.setAttribute('src', r.picture);
      picture.replaceChildren(img);
    } else {
      picture.replaceChildren(element('span', 'nopicture', r.noPicture || 'No picture'));
    }
    const list = byId('details-list');
    list.replaceChildren();
    const file = element('a', null, r.file);
    if (r.link !== null) file.setAttribute('href', r.link);
    addDetail(list, 'File', file);
    addDetail(list, 'Date and time', r.date !== null ? r.date.replace('T', ' ') : r.dateText !== null ? r.dateText + ' (as written: no date could be read from it)' : null);
    addDetail(list, 'Duration', durationText(r.duration));
    addDetail(list, 'Frame rate', r.frameRate !== null ? r.frameRate + ' frames per second' : null);
    addDetail(list, 'Image size', sizeText(r));
    addDetail(list, 'Video codec', r.video);
    addDetail(list, 'Audio', audioDetails(r));
    addDetail(list, 'Artist', r.artist);
    addDetail(list, 'User comment', r.comment);
    addDetail(list, 'Memo text 1', r.memo1);
    addDetail(list, 'Memo text 2', r.memo2);
    addDetail(list, 'Barcodes', r.chains.length ? chainElements(r.chains, r.chains.length) : null);
    const geo = element('a', null, positionText(r));
    const url = geoUrl(r);
    if (url !== null) geo.setAttribute('href', url);
    addDetail(list, 'Position', positionText(r) ? geo : null);
    addDetail(list, 'Warning', r.warning);
    addDetail(list, 'Error', r.error);
    if (!details.open) details.showModal();
  }

  byId('details-close').addEventListener('click', function () { details.close(); });
  details.addEventListener('click', function (event) {
    if (event.target === details) details.close();
  });

  // ---- Start ----------------------------------------------------------------------

  buildControls();
  measure();
  window.addEventListener('scroll', scheduleRender, { passive: true });
  window.addEventListener('resize', function () {
    measure();
    scheduleRender();
  });
  showStatus();
  start();
})();
