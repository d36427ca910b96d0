-- One day of a cashier's desk in the demo hospital, Tuesday 16 September 2025, taken by Sinta: eight
-- receipts of 3,432,348.79 in all, paid as a desk is paid, in cash, by debit card (2), by credit
-- card (3) and by transfer (4), their payment rows as a hospital's tables hold them:
--   Ayu      100,000.50   40,000.25 cash and 60,000.25 by debit card
--   Bima     100,000.00   30,000 cash, 40,000 by transfer, a debit-card row without its amount
--   Citra    100,000.00   70,000 cash and 50,000 by credit card: 20,000 change; a refund of 1,000.01
--   Dodi      75,000.75   a cash row of 50,000: the rows fall short
--   Eka    2,000,001.00   two prescriptions on one bill, 1,000,000 cash and 1,000,001 by debit card
--   Eka    1,000,000.50   a third prescription, a cash row without its amount
--   the cafe  45,000.37   30,000 cash and 20,000 by debit card: 4,999.63 change
--   a counter sale 12,345.67   by debit card, a cash row without its amount
-- So the day took 2,220,001.87 in cash and 1,212,346.92 otherwise: 1,122,346.92 by debit card,
-- 50,000 by credit card and 40,000 by transfer. Ayu and Citra were seen in the two clinics named
-- "Poli Penyakit Dalam", which belong to two departments both named "Instalasi Rawat Jalan", and
-- Ayu's cost recap names the room.

insert into pasien_m (id, kdprofile, nocm, namapasien, tgllahir, objectjeniskelaminfk) values
    (251601, 21, '25160001', 'Ayu Kartika', '1990-02-11', 2),
    (251602, 21, '25160002', 'Bima Saputra', '1985-07-23', 1),
    (251603, 21, '25160003', 'Citra Maharani', '1978-11-05', 2),
    (251604, 21, '25160004', 'Dodi Firmansyah', '1969-04-30', 1),
    (251605, 21, '25160005', 'Eka Pratiwi', '2001-09-09', 2);

insert into pasiendaftar_t (norec, kdprofile, noregistrasi, tglregistrasi, tglpulang, nocmfk, objectruanganlastfk,
                            objectkelasfk, objectpegawaifk, objectkelompokpasienlastfk) values
    ('2516-pd-1', 21, '2509160001', '2025-09-16 08:10', '2025-09-16 09:30', 251601, 101, 6, 160001, 1),
    ('2516-pd-2', 21, '2509160002', '2025-09-16 08:40', '2025-09-16 10:00', 251602, 160001, 6, 160003, 1),
    ('2516-pd-3', 21, '2509160003', '2025-09-16 09:05', '2025-09-16 10:30', 251603, 180002, 6, 160001, 1),
    ('2516-pd-4', 21, '2509160004', '2025-09-16 09:50', '2025-09-16 11:00', 251604, 160002, 6, 160003, 1),
    ('2516-pd-5', 21, '2509160005', '2025-09-16 10:20', '2025-09-16 12:00', 251605, 101, 6, 160001, 1);
insert into antrianpasiendiperiksa_t (norec, noregistrasifk, tglregistrasi, objectruanganfk, objectkelasfk, objectpegawaifk) values
    ('2516-apd-1', '2516-pd-1', '2025-09-16 08:10', 101, 6, 160001),
    ('2516-apd-2', '2516-pd-2', '2025-09-16 08:40', 160001, 6, 160003),
    ('2516-apd-3', '2516-pd-3', '2025-09-16 09:05', 180002, 6, 160001),
    ('2516-apd-4', '2516-pd-4', '2025-09-16 09:50', 160002, 6, 160003),
    ('2516-apd-5', '2516-pd-5', '2025-09-16 10:20', 101, 6, 160001);

-- The bills: one per registration, Eka's two, the cafe's and the counter sale.
insert into strukpelayanan_t (norec, statusenabled, nostruk, nostruk_intern, tglstruk, noregistrasifk, nocmfk, namapasien_klien,
                              objectruanganfk, objectpegawaipenanggungjawabfk, totalharusdibayar, totaldiscount, totalprekanan) values
    ('2516-sp-1', null, 'SP2509160001', null, '2025-09-16 09:20', '2516-pd-1', 251601, null, 101, null, 100000.50, 0, 0),
    ('2516-sp-2', null, 'SP2509160002', null, '2025-09-16 09:50', '2516-pd-2', 251602, null, 160001, null, 100000, 0, 0),
    ('2516-sp-3', null, 'SP2509160003', null, '2025-09-16 10:20', '2516-pd-3', 251603, null, 180002, null, 100000, 0, 0),
    ('2516-sp-4', null, 'SP2509160004', null, '2025-09-16 10:50', '2516-pd-4', 251604, null, 160002, null, 75000.75, 0, 0),
    ('2516-sp-5', null, 'SP2509160005', null, '2025-09-16 11:30', '2516-pd-5', 251605, null, 180001, null, 2000001.00, 0, 0),
    ('2516-sp-6', null, 'SP2509160006', null, '2025-09-16 11:40', '2516-pd-5', 251605, null, 180001, null, 1000000.50, 0, 0),
    ('2516-sp-7', null, 'CF2509160001', null, '2025-09-16 12:30', null, null, 'Tamu Kafe', 831, null, 45000.37, 0, 0),
    ('2516-sp-8', null, 'OB2509160001', '-', '2025-09-16 13:00', null, null, 'Pembeli Bebas', 180001, 180042, 12345.67, 0, 0);

-- Bima's registration fee and Citra's consultation are the clinics' fees of their own report.
-- Eka's three prescriptions: the first two paid on one bill, what their lines come to sharing it.
insert into strukresep_t (norec, noresep, tglresep, ruanganfk, pasienfk, penulisresepfk) values
    ('2516-sr-1', 'RSP/2509/16001', '2025-09-16 10:40', 180001, '2516-apd-5', 160001),
    ('2516-sr-2', 'RSP/2509/16002', '2025-09-16 10:45', 180001, '2516-apd-5', 160001),
    ('2516-sr-3', 'RSP/2509/16003', '2025-09-16 11:35', 180001, '2516-apd-5', 160001);

insert into pelayananpasien_t (norec, noregistrasifk, produkfk, tglpelayanan, jumlah, hargasatuan, hargajual, harganetto,
                               hargadiscount, jasa, strukfk, strukresepfk, iskronis) values
    ('2516-pp-1', '2516-apd-1', 395, '2025-09-16 08:15', 1, 25000.25, 25000.25, 25000.25, null, 0, '2516-sp-1', null, false),
    ('2516-pp-2', '2516-apd-1', 160001, '2025-09-16 08:30', 1, 75000.25, 75000.25, 75000.25, null, 0, '2516-sp-1', null, false),
    ('2516-pp-3', '2516-apd-2', 33625, '2025-09-16 08:45', 1, 25000, 25000, 25000, null, 0, '2516-sp-2', null, false),
    ('2516-pp-4', '2516-apd-2', 160011, '2025-09-16 09:00', 1, 75000, 75000, 75000, null, 0, '2516-sp-2', null, false),
    ('2516-pp-5', '2516-apd-3', 395, '2025-09-16 09:10', 1, 25000, 25000, 25000, null, 0, '2516-sp-3', null, false),
    ('2516-pp-6', '2516-apd-3', 28343, '2025-09-16 09:30', 1, 75000, 75000, 75000, null, 0, '2516-sp-3', null, false),
    ('2516-pp-7', '2516-apd-4', 395, '2025-09-16 09:55', 1, 25000.25, 25000.25, 25000.25, null, 0, '2516-sp-4', null, false),
    ('2516-pp-8', '2516-apd-4', 160012, '2025-09-16 10:10', 1, 50000.50, 50000.50, 50000.50, null, 0, '2516-sp-4', null, false),
    ('2516-pp-9', '2516-apd-5', 160008, '2025-09-16 10:40', 10, 100000, 100000, 100000, null, 0, '2516-sp-5', '2516-sr-1', false),
    ('2516-pp-10', '2516-apd-5', 160008, '2025-09-16 10:40', 1, 200000.60, 200000.60, 200000.60, null, 0, '2516-sp-5', '2516-sr-1', false),
    ('2516-pp-11', '2516-apd-5', 160008, '2025-09-16 10:45', 4, 200000.10, 200000.10, 200000.10, null, 0, '2516-sp-5', '2516-sr-2', false),
    ('2516-pp-12', '2516-apd-5', 160008, '2025-09-16 11:35', 5, 200000.10, 200000.10, 200000.10, null, 0, '2516-sp-6', '2516-sr-3', false);

insert into strukbuktipenerimaan_t (norec, statusenabled, kdprofile, nosbm, tglsbm, nostrukfk, totaldibayar, totaldibayarretur,
                                    keteranganlainnya, objectpegawaipenerimafk, objectruanganfk) values
    ('2516-sbm-1', true, 21, 'SBM2509160001', '2025-09-16 09:25', '2516-sp-1', 100000.50, null, 'Pembayaran Tagihan Pasien', 160011, 101),
    ('2516-sbm-2', true, 21, 'SBM2509160002', '2025-09-16 09:55', '2516-sp-2', 100000, null, 'Pembayaran Tagihan Pasien', 160011, 160001),
    ('2516-sbm-3', true, 21, 'SBM2509160003', '2025-09-16 10:25', '2516-sp-3', 100000, 1000.01, 'Pembayaran Tagihan Pasien', 160011, 180002),
    ('2516-sbm-4', true, 21, 'SBM2509160004', '2025-09-16 10:55', '2516-sp-4', 75000.75, null, 'Pembayaran Tagihan Pasien', 160011, 160002),
    ('2516-sbm-5', true, 21, 'SBM2509160005', '2025-09-16 11:32', '2516-sp-5', 2000001.00, null, 'Pembayaran Resep', 160011, 180001),
    ('2516-sbm-6', true, 21, 'SBM2509160006', '2025-09-16 11:42', '2516-sp-6', 1000000.50, null, 'Pembayaran Resep', 160011, 180001),
    ('2516-sbm-7', true, 21, 'SBM2509160007', '2025-09-16 12:35', '2516-sp-7', 45000.37, null, 'Pembayaran Cafe', 160011, 831),
    ('2516-sbm-8', true, 21, 'SBM2509160008', '2025-09-16 13:05', '2516-sp-8', 12345.67, null, 'Penjualan Obat Bebas', 160011, 180001);
update strukpelayanan_t set nosbmlastfk = replace(norec, '-sp-', '-sbm-') where norec like '2516-sp-%';
update pasiendaftar_t set nosbmlastfk = replace(norec, '-pd-', '-sbm-') where norec like '2516-pd-%';
update pasiendaftar_t set nosbmlastfk = '2516-sbm-6' where norec = '2516-pd-5';

insert into strukbuktipenerimaancarabayar_t (norec, nosbmfk, objectcarabayarfk, totaldibayar) values
    ('2516-cb-1', '2516-sbm-1', 1, 40000.25), ('2516-cb-2', '2516-sbm-1', 2, 60000.25),
    ('2516-cb-3', '2516-sbm-2', 1, 30000), ('2516-cb-4', '2516-sbm-2', 4, 40000), ('2516-cb-5', '2516-sbm-2', 2, null),
    ('2516-cb-6', '2516-sbm-3', 1, 70000), ('2516-cb-7', '2516-sbm-3', 3, 50000),
    ('2516-cb-8', '2516-sbm-4', 1, 50000),
    ('2516-cb-9', '2516-sbm-5', 1, 1000000), ('2516-cb-10', '2516-sbm-5', 2, 1000001),
    ('2516-cb-11', '2516-sbm-6', 1, null),
    ('2516-cb-12', '2516-sbm-7', 1, 30000), ('2516-cb-13', '2516-sbm-7', 2, 20000),
    ('2516-cb-14', '2516-sbm-8', 2, 12345.67), ('2516-cb-15', '2516-sbm-8', 1, null);

-- Ayu's billing lines as the web application prepares them for her cost recap: both in the clinic
-- of a name two departments' rooms share.
insert into temp_billing_t (noregistrasi, nocm, namapasienjk, unit, namakelaspd, dokterpj, tglregistrasi, tglpulang, tipepasien,
                            jenisproduk, tglpelayanan, namaproduk, namakelas, jumlah, hargajual, diskon, total, ruangantindakan,
                            nobilling, objectdepartemenfk, norec_pp, totalharusdibayar, "user", tglstruk, nokwitansi,
                            jenisprodukmaster)
select '2509160001', '25160001', 'Ayu Kartika (P)', 'Poli Penyakit Dalam', 'Non Kelas', 'dr. Hana Kusuma, Sp.PD',
       '2025-09-16 08:10'::timestamp, '2025-09-16 09:30'::timestamp, 'Umum', l.jenisproduk, l.tgl::timestamp, l.produk,
       'Non Kelas', 1, l.harga, 0, l.harga, 'Poli Penyakit Dalam', 'SP2509160001', 18, l.norec_pp, 100000.50, 'kasir',
       '2025-09-16 09:20'::timestamp, 'KW2509160001', 'Jasa'
from (values
    ('Karcis', '2025-09-16 08:15', 'Karcis Pendaftaran', 25000.25, '2516-pp-1'),
    ('Pemeriksaan', '2025-09-16 08:30', 'Konsultasi Dokter Umum', 75000.25, '2516-pp-2')
) as l(jenisproduk, tgl, produk, harga, norec_pp);
