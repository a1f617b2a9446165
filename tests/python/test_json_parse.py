"""The parser that turns the reading's JSON text into read()'s dict makes of
any JSON text what json.loads makes of it."""
import json
import math

import pytest

from avimemo import _native

TEXTS = [
    '{"a":1,"b":[true,false,null],"c":{"d":"e"}}',
    ' { "spaced" : [ 1 , 2 ] , "x" : { } , "y" : [ ] } ',
    '{"same":1,"other":2,"same":3}',                    # the last value, the first place
    '["plain","\\"quoted\\"","back\\\\slash","\\/","\\b\\f\\n\\r\\t"]',
    '["\\u0041\\u00e9\\u2028\\uffff","\\ud83d\\ude00","\\ud800","x\\udc00y","\\ud800\\u0041"]',
    '["caf\u00e9 \u6771\u4eac \U0001F600"]',
    '{"\\u00e9t\u00e9":1,"\u6771":2,"":3}',              # names of every kind
    '[0,-0,7,-7,123456789012345678,1234567890123456789,-99999999999999999999999]',
    '[0.5,-0.5,1e3,1E-3,2.5e+2,35.65866667,139.74541667,0.3,1e400,-1e400,4.9e-324]',
    '[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]',
    '"alone"', '42', 'null', '[]', '{}',
]


@pytest.mark.parametrize("text", TEXTS)
def test_as_json_loads(text):
    got = _native.parse_json(text.encode("utf-8"))
    want = json.loads(text)
    assert got == want
    assert json.dumps(got) == json.dumps(want)  # types too: 1 and 1.0, order of names
    assert [type(v) for v in walk(got)] == [type(v) for v in walk(want)]


def walk(value):
    yield value
    if isinstance(value, dict):
        for k, v in value.items():
            yield k
            yield from walk(v)
    elif isinstance(value, list):
        for v in value:
            yield from walk(v)


def test_floats_are_those_of_float():
    for text in ("0.1", "2.675", "1e-7", "123456.789e3", "35.658666666666667"):
        assert _native.parse_json(text.encode()) == float(text)
    assert math.isinf(_native.parse_json(b"1e999"))


@pytest.mark.parametrize("text", [
    b"", b"{", b"[1,", b'{"a"}', b'{"a":}', b'{a:1}', b"[1 2]", b"tru", b"nul",
    b'"open', b'"\\x"', b'"\\u12"', b"01x", b"-", b"1.", b"1e", b".5", b"[1] x", b"NaN",
    b'"\xff"', b"[" * 100 + b"]" * 100,
])
def test_what_is_no_json_is_refused(text):
    with pytest.raises(ValueError):
        _native.parse_json(text)
